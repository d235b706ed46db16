// The DOS path mapping against a temporary folder: exact and case-insensitive
// look-up, new names, "." and "..", drives and separators.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_dir.h"

namespace {

namespace dos = plat::dos;
namespace fs = std::filesystem;
using plat::testing::TempDir;

// Maps DOS names to Linux paths and compares them with a small tree made in SetUp. Existing mode
// needs the whole path to be there, while New lets the last part be missing but still needs its
// folders. A relative DOS name gives a relative Linux path, so those results hold only from the
// current directory, which is the temporary folder unless a test changes it.
class PathMapping : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories("Data/Sub");
        TempDir::write_file("Data/File.txt", "x");
        // These two differ only in case. "Twin.Txt" matches neither exactly and gets TWIN.TXT,
        // because "T" (54h) sorts before "t" (74h).
        TempDir::write_file("twin.txt", "lower");
        TempDir::write_file("TWIN.TXT", "upper");
        // A file, not a folder, so PLAIN\X.TXT must fail as a path even for a new name.
        TempDir::write_file("plain", "p");
    }
    TempDir tmp;
};

// One row of the table. On an error row linux_path is null and exists is not compared, so neither
// says anything about the result.
struct Case {
    const char* dos;
    dos::Resolve mode;
    dos::Err err;
    const char* linux_path; // when err is 0
    bool exists;
};

TEST_F(PathMapping, MapsNamesAsDosWould) {
    using R = dos::Resolve;
    // NODIR\..\PLAIN succeeds although NODIR is missing, because ".." removes the part before it
    // as text, without a look at the disk. At the root there is nothing to remove, so \..\.. stays
    // "/". "C:" without a backslash is the current directory, not the root.
    const Case cases[] = {
        {"Data\\File.txt", R::Existing, 0, "Data/File.txt", true},
        {"DATA\\FILE.TXT", R::Existing, 0, "Data/File.txt", true},
        {"data/file.TXT", R::Existing, 0, "Data/File.txt", true},
        {"C:DATA\\FILE.TXT", R::Existing, 0, "Data/File.txt", true},
        {"c:data\\file.txt", R::Existing, 0, "Data/File.txt", true},
        // Exact spelling first; otherwise the first match in byte order.
        {"twin.txt", R::Existing, 0, "twin.txt", true},
        {"TWIN.TXT", R::Existing, 0, "TWIN.TXT", true},
        {"Twin.Txt", R::Existing, 0, "TWIN.TXT", true},
        // New names keep the spelling given; existing ones are found.
        {"DATA\\new.Txt", R::New, 0, "Data/new.Txt", false},
        {"DATA\\FILE.TXT", R::New, 0, "Data/File.txt", true},
        {"DATA\\new.Txt", R::Existing, dos::kFileNotFound, nullptr, false},
        {"NODIR\\X.TXT", R::Existing, dos::kPathNotFound, nullptr, false},
        {"NODIR\\X.TXT", R::New, dos::kPathNotFound, nullptr, false},
        {"PLAIN\\X.TXT", R::New, dos::kPathNotFound, nullptr, false},
        // "." and ".." are lexical.
        {"DATA\\SUB\\..\\FILE.TXT", R::Existing, 0, "Data/File.txt", true},
        {".\\DATA\\.\\FILE.TXT", R::Existing, 0, "Data/File.txt", true},
        {"NODIR\\..\\PLAIN", R::Existing, 0, "plain", true},
        {"DATA\\SUB\\..", R::Existing, 0, "Data", true},
        {"..", R::Existing, 0, "..", true},
        // The one drive is C:, the Linux root.
        {"C:\\", R::Existing, 0, "/", true},
        {"\\..\\..", R::Existing, 0, "/", true},
        {"C:", R::Existing, 0, ".", true},
        {"D:\\DATA", R::Existing, dos::kPathNotFound, nullptr, false},
        {"A:FILE.TXT", R::New, dos::kPathNotFound, nullptr, false},
        {"", R::Existing, dos::kPathNotFound, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dos);
        std::string out = "unchanged";
        // Starts as the opposite of the expected value, so a call that does not set it fails the
        // check.
        bool exists = !c.exists;
        EXPECT_EQ(dos::map_path(c.dos, c.mode, out, &exists), c.err);
        if (c.err == 0) {
            EXPECT_EQ(out, c.linux_path);
            EXPECT_EQ(exists, c.exists);
        } else {
            // After an error the caller's string must still hold its old text.
            EXPECT_EQ(out, "unchanged");
        }
    }
}

TEST_F(PathMapping, AbsoluteDosNamesReachTheLinuxRoot) {
    std::string out;
    ASSERT_EQ(dos::map_path(tmp.dos() + "\\DATA\\FILE.TXT", dos::Resolve::Existing, out), 0);
    EXPECT_EQ(out, tmp.path() + "/Data/File.txt");
    // No part of an absolute name is exempt from the case-insensitive look-up: TMP is found as
    // /tmp. The exists argument may be left out.
    ASSERT_EQ(dos::map_path("C:\\TMP", dos::Resolve::Existing, out), 0);
    EXPECT_EQ(out, "/tmp");
}

TEST_F(PathMapping, RelativeParentFromASubfolder) {
    // From here the two leading ".." have no earlier part to cancel, so they stay in the result,
    // unlike SUB\.. in the table.
    fs::current_path("Data/Sub");
    std::string out;
    ASSERT_EQ(dos::map_path("..\\..\\PLAIN", dos::Resolve::Existing, out), 0);
    EXPECT_EQ(out, "../../plain");
    // Opening the result shows that it really leads from Data/Sub to the file.
    EXPECT_EQ(TempDir::read_file(out), "p");
}

} // namespace
