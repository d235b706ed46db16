// IX000 against real files and directories in a temporary folder: find first
// and next, free space, the drive test, the printer character, directories,
// delete and rename, and the copy with its full-disk and same-file cases.
#include <dirent.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "picklist/IX000.h"
#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_dir.h"
#include "platform/machine/machine.h"

namespace {

namespace fs = std::filesystem;
using plat::testing::TempDir;

// Counts this process's open descriptors through the Linux /proc directory. The iterator's own
// descriptor is counted too, so a single result means little; compare two calls.
int open_descriptors() {
    int n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// GoogleTest builds a new fixture object for each test, so each starts with its own TempDir. The
// tests use relative names and count on that folder being the current directory.
class IX000 : public ::testing::Test {
  protected:
    TempDir tmp;
};

TEST_F(IX000, FindFirstThenNextGivesEachMatchOnceThenEighteen) {
    for (const char* n : {"b.txt", "A.TXT", "c.dat", "long-name.txt"})
        TempDir::write_file(n, "xy");
    fs::create_directory("SUB.TXT");
    std::vector<std::string> found;
    std::string name = "*.TXT";
    // Preset with all bits on, so the check of bit 10h below fails if the call does not store an
    // attribute.
    std::uint16_t attr = 0xFFFF;
    std::uint32_t size = 0;
    ASSERT_EQ(IX_FINDFILE(name, 0, 1, attr, size), 0);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(attr & 0x10, 0);
    found.push_back(name);
    // name carries the pattern in and the found name out. With flag 0 it already holds the last
    // match, so the search must go on from what the first call set up.
    while (IX_FINDFILE(name, 0, 0, attr, size) == 0)
        found.push_back(name);
    // Upper case, the 8.3-breaking name skipped, the directory only with 10h.
    EXPECT_EQ(found, (std::vector<std::string>{"A.TXT", "B.TXT"}));
    // Asking again after the end still gives 18 and leaves the last found name in place.
    EXPECT_EQ(IX_FINDFILE(name, 0, 0, attr, size), 18);
    EXPECT_EQ(name, "B.TXT");

    found.clear();
    name = "*.TXT";
    // The first call passes 0x1001 and the later ones 0. The extra high bit must not stop the low
    // bit from starting a search. Attribute 10h adds directories to the plain files rather than
    // replacing them.
    for (std::uint16_t first = 0x1000 | 1; IX_FINDFILE(name, 0x10, first, attr, size) == 0;
         first = 0)
        found.push_back(name + ((attr & 0x10) ? "/" : ""));
    EXPECT_EQ(found, (std::vector<std::string>{"A.TXT", "B.TXT", "SUB.TXT/"}));
}

TEST_F(IX000, FindWithoutMatchLeavesTheNameAndOutputs) {
    std::string name = "*.XYZ";
    // 77 and 88 are marker values: a failed search must leave both as they are.
    std::uint16_t attr = 77;
    std::uint32_t size = 88;
    EXPECT_EQ(IX_FINDFILE(name, 0, 1, attr, size), 2);
    EXPECT_EQ(name, "*.XYZ");
    EXPECT_EQ(attr, 77);
    EXPECT_EQ(size, 88u);
    name = "NODIR\\*.*";
    // A missing directory gives 3, while a missing file in a directory that exists gives 2.
    EXPECT_EQ(IX_FINDFILE(name, 0, 1, attr, size), 3);
    // The high bits of the first flag do not make a find-first.
    plat::rtl::PStr<13> p("*.XYZ");
    EXPECT_NE(IX_FINDFILE(p, 0, 0x1000, attr, size), 0);
    TempDir::write_file("ONE.XYZ", "");
    // The failed call left the pattern in p. Bit 0x0800 is expected to start a search with it and
    // find the file just written, where 0x1000 started none.
    EXPECT_EQ(IX_FINDFILE(p, 0, 0x0800, attr, size), 0);
    EXPECT_EQ(p.str(), "ONE.XYZ");
}

TEST_F(IX000, DiskFreeByDriveLetter) {
    std::uint16_t fr = 1, total = 2, bpc = 3;
    EXPECT_EQ(IX_DISKFREE(' ', fr, total, bpc), 0);
    EXPECT_EQ(bpc, 32768);
    EXPECT_GT(total, 0);
    // The real disk's figures vary, so the test checks just their relation and the fixed cluster
    // size.
    EXPECT_LE(fr, total);
    EXPECT_EQ(IX_DISKFREE('C', fr, total, bpc), 0);
    std::uint16_t a = 1, b = 2, c = 3;
    EXPECT_EQ(IX_DISKFREE('a', a, b, c), 1); // lower case is no drive
    EXPECT_EQ(IX_DISKFREE('A', a, b, c), 1);
    EXPECT_EQ(IX_DISKFREE('#', a, b, c), 1);
    // The outputs began as 1, 2 and 3, so one sum checks after three failed calls that none was
    // stored.
    EXPECT_EQ(a + b + c, 6); // outputs untouched
}

TEST_F(IX000, TestDriveKeepsTheUsersProbeAndTheVector) {
    plat::machine::attach();
    const auto before = plat::machine::get_vector(0x24);
    // A file with the probe's own name exists beforehand. The drive test must neither overwrite
    // nor delete it, and the count of one entry below shows that no other file stays behind.
    TempDir::write_file("@.TMP", "mine");
    EXPECT_EQ(IX_TESTDRIVE(' '), 0);
    EXPECT_EQ(IX_TESTDRIVE('C'), 0);
    EXPECT_EQ(IX_TESTDRIVE('B'), 1);
    EXPECT_EQ(TempDir::read_file("@.TMP"), "mine");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
    EXPECT_EQ(plat::machine::get_vector(0x24), before);
    // Root may write into a read-only directory, so the failing case can be tested only as another
    // user. Owner read and execute still allow entering the directory, but not creating the probe
    // there.
    if (::geteuid() != 0) {
        fs::create_directory("ro");
        fs::permissions("ro", fs::perms::owner_read | fs::perms::owner_exec);
        ASSERT_EQ(IX_CHDIR("ro"), 0);
        EXPECT_EQ(IX_TESTDRIVE(' '), 1);
        ASSERT_EQ(IX_CHDIR(".."), 0);
    }
}

TEST_F(IX000, PrintCharReportsAFaultAsOne) {
    // The printer is finished before each change of the variable, so one opened under the old
    // setting does not carry over into the next step or another test.
    plat::dos::printer_finish();
    setenv("KORVELDIN_PRINTER", "file:OUT.PRN", 1);
    EXPECT_EQ(IX_PRINTCHAR('A'), 0);
    EXPECT_EQ(IX_PRINTCHAR('\n'), 0);
    EXPECT_EQ(TempDir::read_file("OUT.PRN"), "A\n");
    plat::dos::printer_finish();
    setenv("KORVELDIN_PRINTER", "fail", 1);
    EXPECT_EQ(IX_PRINTCHAR('B'), 1);
    plat::dos::printer_finish();
    unsetenv("KORVELDIN_PRINTER");
}

TEST_F(IX000, DirectoriesDeleteAndRename) {
    EXPECT_EQ(IX_MKDIR("WORK"), 0);
    // Names match without regard to case, so this collides with WORK and gives 5. A missing parent
    // directory gives 3.
    EXPECT_EQ(IX_MKDIR("work"), 5);
    EXPECT_EQ(IX_MKDIR("NONE\\SUB"), 3);
    EXPECT_EQ(IX_CHDIR("Work"), 0);
    plat::rtl::PStr<64> cur;
    IX_GETCURDIR(cur);
    // The expected text is the host path without its leading slash and with backslashes. It is
    // compared only when it fits the 64 characters of cur, since a deeper path comes back empty.
    const std::string expect = (fs::path(tmp.path()) / "WORK").string().substr(1);
    std::string dos;
    for (char c : expect)
        dos.push_back(c == '/' ? '\\' : c);
    if (dos.size() <= 64) {
        EXPECT_EQ(cur.str(), dos);
    }
    // WORK must be left before it is removed further down.
    EXPECT_EQ(IX_CHDIR(".."), 0);
    EXPECT_EQ(IX_CHDIR("MISSING"), 3);

    TempDir::write_file("A.TXT", "a");
    TempDir::write_file("B.TXT", "b");
    EXPECT_EQ(IX_RENAME("A.TXT", "B.TXT"), 5); // DOS does not replace a file
    EXPECT_EQ(TempDir::read_file("B.TXT"), "b");
    EXPECT_EQ(IX_RENAME("a.txt", "C.TXT"), 0);
    EXPECT_EQ(TempDir::read_file("C.TXT"), "a");
    EXPECT_EQ(IX_RENAME("A.TXT", "D.TXT"), 2);

    EXPECT_EQ(IX_RMDIR("WORK"), 0);
    // A missing directory gives 3 here, whereas deleting a missing file gives 2, or 3 when its
    // directory is missing.
    EXPECT_EQ(IX_RMDIR("WORK"), 3);
    EXPECT_EQ(IX_DELETE("c.txt"), 0);
    EXPECT_FALSE(fs::exists("C.TXT"));
    EXPECT_EQ(IX_DELETE("C.TXT"), 2);
    EXPECT_EQ(IX_DELETE("NONE\\X"), 3);
}

TEST_F(IX000, CurrentDirectoryAndDrive) {
    char drive = 0;
    IX_GETCURDRIVE(drive);
    EXPECT_EQ(drive, 'C');
    // Filled with x beforehand, so the empty result at the root shows that the call stored it.
    plat::rtl::PStr<64> cur("x");
    const auto old = fs::current_path();
    fs::current_path("/");
    IX_GETCURDIR(cur);
    EXPECT_EQ(cur.str(), "");
    fs::current_path(old);
    // Deeper than 64 characters: empty, never cut.
    std::string deep(70, 'D');
    // The 70 letters are split into two nested directories of 35, which already puts the path
    // above 64 characters.
    fs::create_directories(deep.substr(0, 35) + "/" + deep.substr(35));
    fs::current_path(deep.substr(0, 35) + "/" + deep.substr(35));
    cur.assign("x");
    IX_GETCURDIR(cur);
    EXPECT_EQ(cur.str(), "");
    fs::current_path(old);
}

TEST_F(IX000, CopyFile) {
    std::array<std::uint8_t, 7> buf{};
    TempDir::write_file("EMPTY", "");
    EXPECT_EQ(IX_COPYFILE("EMPTY", "E2", buf), 0);
    EXPECT_TRUE(fs::exists("E2"));
    EXPECT_EQ(fs::file_size("E2"), 0u);

    // The text has 56 characters, exactly eight runs of the seven-byte buffer. The old target has
    // 58, so a copy that did not shorten it would leave two old characters at the end.
    const std::string text = "a text longer than the seven-byte buffer, copied in runs";
    TempDir::write_file("SRC.TXT", text);
    TempDir::write_file("DST.TXT", "old contents that are longer than the new ones, by far....");
    EXPECT_EQ(IX_COPYFILE("src.txt", "dst.txt", buf), 0);
    EXPECT_EQ(TempDir::read_file("DST.TXT"), text);
    // No buffer at all still copies.
    EXPECT_EQ(IX_COPYFILE("SRC.TXT", "D3.TXT", {}), 0);
    EXPECT_EQ(TempDir::read_file("D3.TXT"), text);

    EXPECT_EQ(IX_COPYFILE("NONE.TXT", "X.TXT", buf), 2);
    // A missing source must be noticed before the target is created.
    EXPECT_FALSE(fs::exists("X.TXT"));
    EXPECT_EQ(IX_COPYFILE("SRC.TXT", "NODIR\\X.TXT", buf), 3);
}

// The written flag: set only once the copy has created or emptied the target.
TEST_F(IX000, CopyTellsWhetherItWroteTheTarget) {
    std::array<std::uint8_t, 16> buf{};
    TempDir::write_file("SRC.TXT", "source");
    TempDir::write_file("OLD.TXT", "old");
    struct Case {
        const char* source;
        const char* target;
        std::uint16_t result;
        bool written;
    };
    // The cases run in this order on the same files, so OLD.TXT already holds the source's text
    // when the third one fails.
    const Case cases[] = {
        {"SRC.TXT", "NEW.TXT", 0, true},       {"SRC.TXT", "OLD.TXT", 0, true},
        {"NONE.TXT", "OLD.TXT", 2, false},     {"SRC.TXT", "SRC.TXT", 5, false},
        {"SRC.TXT", "NODIR\\X.TXT", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
        // Starts as the opposite of the expected value, so the copy has to store the flag in both
        // the true and the false cases.
        bool written = !c.written;
        EXPECT_EQ(IX_COPYFILE(c.source, c.target, buf, &written), c.result);
        EXPECT_EQ(written, c.written);
    }
    EXPECT_EQ(TempDir::read_file("SRC.TXT"), "source");
}

// A name without wildcards is found whatever its length (the existence test
// of a long schema source name).
TEST_F(IX000, FindFileFindsALongNameItIsGiven) {
    TempDir::write_file("LongSchemaName.csf", "12345");
    std::string name = "LONGSCHEMANAME.CSF";
    std::uint16_t attr = 0;
    std::uint32_t size = 0;
    ASSERT_EQ(IX_FINDFILE(name, 0, 1, attr, size), 0);
    EXPECT_EQ(name, "LONGSCHEMANAME.CSF");
    EXPECT_EQ(size, 5u);
    // The name has 18 characters, too many for the PStr<13> used earlier, hence the wider string.
    plat::rtl::PStr<80> p("longschemaname.csf");
    EXPECT_EQ(IX_FINDFILE(p, 0, 1, attr, size), 0);
    EXPECT_EQ(p.str(), "LONGSCHEMANAME.CSF");
    // With a wildcard the 8.3 rule applies again, and the same file is not found.
    name = "LONGSCHEMA*.CSF";
    EXPECT_EQ(IX_FINDFILE(name, 0, 1, attr, size), 2);
}

TEST_F(IX000, CopyOntoItselfKeepsTheSource) {
    std::array<std::uint8_t, 64> buf{};
    TempDir::write_file("SRC.TXT", "precious");
    EXPECT_EQ(IX_COPYFILE("SRC.TXT", "src.txt", buf), 5);
    EXPECT_EQ(TempDir::read_file("SRC.TXT"), "precious");
    // A hard link is the same file under an unrelated name, so comparing names is not enough to
    // notice it. Emptying the target would destroy the source.
    fs::create_hard_link("SRC.TXT", "LINK.TXT");
    EXPECT_EQ(IX_COPYFILE("LINK.TXT", "SRC.TXT", buf), 5);
    EXPECT_EQ(TempDir::read_file("SRC.TXT"), "precious");
}

TEST_F(IX000, CopyToAFullDiskGivesFFFFWithBothFilesClosed) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::array<std::uint8_t, 16> buf{};
    TempDir::write_file("SRC.TXT", "some bytes that do not fit");
    const int before = open_descriptors();
    // The Linux device /dev/full can be opened, but writes to it fail for lack of space, so the
    // error comes in the middle of the copy, when both files are open.
    EXPECT_EQ(IX_COPYFILE("SRC.TXT", "\\dev\\full", buf), 0xFFFF);
    EXPECT_EQ(open_descriptors(), before);
}

} // namespace
