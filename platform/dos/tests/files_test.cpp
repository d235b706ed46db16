// DOS file handles: the byte path through create, write, seek, read and
// truncate, and the DOS error codes of the failures programs meet.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_dir.h"

namespace {

namespace dos = plat::dos;
namespace fs = std::filesystem;
using plat::testing::TempDir;

// Takes file handles through the calls a program makes: create or open gives h, write, seek and
// read work at its position, and close ends it. The returned value is the DOS error, 0 for
// success, while counts and positions come back through reference arguments. The tests then look
// at the Linux files directly, to see that the bytes and spelling are right and that refused calls
// changed nothing.
std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

class DosFiles : public ::testing::Test {
  protected:
    TempDir tmp;
};

TEST_F(DosFiles, WriteSeekReadTruncate) {
    std::uint16_t h = 0;
    ASSERT_EQ(dos::create("Out.Dat", 0, h), 0);
    std::size_t n = 0;
    ASSERT_EQ(dos::write(h, bytes("hello world"), n), 0);
    EXPECT_EQ(n, 11u);
    std::uint32_t pos = 0;
    ASSERT_EQ(dos::seek(h, 6, dos::Whence::Start, pos), 0);
    EXPECT_EQ(pos, 6u);
    std::uint8_t buf[32];
    // The buffer has room for 32 bytes, but only 5 remain after position 6 of 11; a short read is
    // a success.
    ASSERT_EQ(dos::read(h, buf, n), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), n), "world");
    ASSERT_EQ(dos::read(h, buf, n), 0);
    EXPECT_EQ(n, 0u); // the end of the file is not an error
    // Six back from the end of 11 bytes is position 5, the space, so the cut there leaves "hello".
    ASSERT_EQ(dos::seek(h, -6, dos::Whence::End, pos), 0);
    EXPECT_EQ(pos, 5u);
    ASSERT_EQ(dos::write(h, {}, n), 0); // the zero-byte write cuts the file
    ASSERT_EQ(dos::close(h), 0);
    EXPECT_EQ(TempDir::read_file("Out.Dat"), "hello");
    // The new file kept the name as given; DOS finds it in any case.
    EXPECT_TRUE(fs::exists("Out.Dat"));
    ASSERT_EQ(dos::open("OUT.DAT", dos::Access::Read, h), 0);
    // The handle's access mode decides here, not the file, which was written to above.
    EXPECT_EQ(dos::write(h, bytes("x"), n), dos::kAccessDenied);
    EXPECT_EQ(dos::close(h), 0);
    // h still holds the old number, so this shows that close released it.
    EXPECT_EQ(dos::close(h), dos::kInvalidHandle);
    EXPECT_EQ(dos::read(h, buf, n), dos::kInvalidHandle);
}

TEST_F(DosFiles, CreateReplacesTheExistingSpelling) {
    TempDir::write_file("report.txt", "old contents");
    std::uint16_t h = 0;
    ASSERT_EQ(dos::create("REPORT.TXT", 0, h), 0);
    dos::close(h);
    EXPECT_EQ(TempDir::read_file("report.txt"), "");
    // Where the file system ignores case, both names exist as one file and that passes; only two
    // separate files fail.
    EXPECT_FALSE(fs::exists("REPORT.TXT") && fs::exists("report.txt") &&
                 !fs::equivalent("REPORT.TXT", "report.txt"));
}

TEST_F(DosFiles, ErrorCodes) {
    fs::create_directory("Dir");
    TempDir::write_file("locked.txt", "keep");
    std::uint16_t h = 0;
    ASSERT_EQ(dos::set_attributes("LOCKED.TXT", dos::kAttrReadOnly), 0);
    std::uint16_t attr = 0;
    ASSERT_EQ(dos::get_attributes("LOCKED.TXT", attr), 0);
    // The archive bit was not in the value set above, but a file reports it as well; the directory
    // below reports its own bit alone.
    EXPECT_EQ(attr, dos::kAttrReadOnly | dos::kAttrArchive);
    ASSERT_EQ(dos::get_attributes("DIR", attr), 0);
    EXPECT_EQ(attr, dos::kAttrDirectory);

    // Open tells a missing file from a missing folder. Create also gives path not found for a
    // wildcard in the name.
    EXPECT_EQ(dos::open("MISSING.TXT", dos::Access::Read, h), dos::kFileNotFound);
    EXPECT_EQ(dos::open("NODIR\\X.TXT", dos::Access::Read, h), dos::kPathNotFound);
    EXPECT_EQ(dos::open("DIR", dos::Access::Read, h), dos::kAccessDenied);
    EXPECT_EQ(dos::open("LOCKED.TXT", dos::Access::ReadWrite, h), dos::kAccessDenied);
    EXPECT_EQ(dos::create("LOCKED.TXT", 0, h), dos::kAccessDenied);
    EXPECT_EQ(dos::create("NODIR\\X.TXT", 0, h), dos::kPathNotFound);
    EXPECT_EQ(dos::create("A*.TXT", 0, h), dos::kPathNotFound);
    EXPECT_EQ(dos::remove("LOCKED.TXT"), dos::kAccessDenied);
    EXPECT_EQ(dos::remove("DIR"), dos::kAccessDenied);
    EXPECT_EQ(dos::remove("MISSING.TXT"), dos::kFileNotFound);
    // The refused create in particular must not have emptied the file first.
    EXPECT_EQ(TempDir::read_file("locked.txt"), "keep");

    // Read-only is cleared because remove refuses the file while it is set, and the test ends by
    // removing it.
    ASSERT_EQ(dos::set_attributes("locked.txt", 0), 0);
    EXPECT_EQ(dos::rename("LOCKED.TXT", "DIR"), dos::kAccessDenied); // the target exists
    // Rename can move a file to another folder, and the new name keeps the spelling given.
    ASSERT_EQ(dos::rename("LOCKED.TXT", "DIR\\Moved.Txt"), 0);
    EXPECT_EQ(TempDir::read_file("Dir/Moved.Txt"), "keep");
    EXPECT_EQ(dos::remove("dir\\moved.txt"), 0);
    EXPECT_FALSE(fs::exists("Dir/Moved.Txt"));
}

TEST_F(DosFiles, FullDiskIsAShortWrite) {
    std::uint16_t h = 0;
    // C: is the Linux root, so this opens /dev/full, where a write fails for lack of space.
    ASSERT_EQ(dos::open("\\DEV\\FULL", dos::Access::Write, h), 0);
    // Starts at 99 so the call must set it. A full disk gives no error, so callers have to compare
    // n with the length they asked for.
    std::size_t n = 99;
    EXPECT_EQ(dos::write(h, bytes("abc"), n), 0);
    EXPECT_EQ(n, 0u);
    dos::close(h);
}

} // namespace
