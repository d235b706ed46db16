// Drives and directories: free space, the drive test and its probe, make /
// remove / change directory, the current directory with its 64-character
// limit, and the critical-error handler's vector.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_dir.h"
#include "platform/machine/machine.h"

namespace {

namespace dos = plat::dos;
namespace fs = std::filesystem;
namespace machine = plat::machine;
using plat::testing::TempDir;

// Checks the drive, directory, vector, country and date calls of plat::dos against real folders
// and process state. The Disk tests use relative names in the folder held by tmp, so a test that
// changes directory returns to it before it ends. The Country tests need no folder: they steer the
// calls through environment variables, which belong to the whole process and are therefore removed
// at the end.
class Disk : public ::testing::Test {
  protected:
    TempDir tmp;
};

TEST_F(Disk, FreeSpaceOfDriveC) {
    dos::DiskFree f;
    // Drive 0 means the current drive and 3 means C:, so both succeed; 1 is A:, which this machine
    // does not have.
    ASSERT_EQ(dos::disk_free(0, f), 0);
    EXPECT_EQ(f.bytes_per_sector, 512);
    EXPECT_EQ(f.sectors_per_cluster, 64);
    EXPECT_GT(f.total_clusters, 0);
    EXPECT_LE(f.available_clusters, f.total_clusters);
    ASSERT_EQ(dos::disk_free(3, f), 0);
    // A failed call must leave the caller's record alone, and 77 shows whether it did.
    dos::DiskFree untouched;
    untouched.total_clusters = 77;
    EXPECT_EQ(dos::disk_free(1, untouched), dos::kInvalidDrive);
    EXPECT_EQ(untouched.total_clusters, 77);
    // This call counts from 0 for A:, so C: is 2 here but 3 for disk_free.
    EXPECT_EQ(dos::current_drive(), 2);
}

TEST_F(Disk, DriveTestNeverTouchesAUsersFile) {
    // The name @.TMP is taken in advance: a probe that wrote to it or deleted it would change its
    // bytes or the entry count below.
    TempDir::write_file("@.TMP", "user data");
    EXPECT_EQ(dos::drive_test(' '), 0);
    EXPECT_EQ(dos::drive_test('C'), 0);
    EXPECT_EQ(dos::drive_test('c'), 0);
    EXPECT_EQ(dos::drive_test('A'), 1);
    EXPECT_EQ(TempDir::read_file("@.TMP"), "user data");
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator("."))
        ++entries;
    EXPECT_EQ(entries, 1); // no probe left behind
}

TEST_F(Disk, Directories) {
    EXPECT_EQ(dos::make_dir("Work"), 0);
    EXPECT_TRUE(fs::is_directory("Work"));
    // Linux would allow WORK beside Work; the DOS call must see a duplicate.
    EXPECT_EQ(dos::make_dir("WORK"), dos::kAccessDenied);
    EXPECT_EQ(dos::make_dir("NODIR\\SUB"), dos::kPathNotFound);
    // The parent is found in any case, but the new part keeps its spelling, so this makes
    // Work/Sub.
    EXPECT_EQ(dos::make_dir("WORK\\Sub"), 0);
    EXPECT_EQ(dos::remove_dir("WORK"), dos::kAccessDenied); // not empty
    EXPECT_EQ(dos::remove_dir("MISSING"), dos::kPathNotFound);
    TempDir::write_file("file", "");
    EXPECT_EQ(dos::remove_dir("FILE"), dos::kPathNotFound);
    EXPECT_EQ(dos::change_dir("FILE"), dos::kPathNotFound);

    EXPECT_EQ(dos::change_dir("work\\sub"), 0);
    EXPECT_EQ(fs::current_path(), fs::path(tmp.path()) / "Work" / "Sub");
    EXPECT_EQ(dos::remove_dir(tmp.dos() + "\\WORK\\SUB"), dos::kCurrentDirectory);
    std::string cur;
    ASSERT_EQ(dos::current_dir(0, cur), 0);
    // The DOS form has no drive and no leading backslash, and it shows the spelling on disk,
    // Work\Sub, not the work\sub that was passed in.
    std::string want = tmp.path().substr(1) + "/Work/Sub";
    for (char& c : want)
        if (c == '/') c = '\\';
    EXPECT_EQ(cur, want);
    EXPECT_EQ(dos::current_dir(4, cur), dos::kInvalidDrive);
    EXPECT_EQ(dos::change_dir("..\\.."), 0);
    EXPECT_EQ(dos::remove_dir("WORK\\SUB"), 0);
    EXPECT_EQ(dos::remove_dir("WORK"), 0);
    EXPECT_FALSE(fs::exists("Work"));

    ASSERT_EQ(dos::change_dir("C:\\"), 0);
    ASSERT_EQ(dos::current_dir(0, cur), 0);
    EXPECT_EQ(cur, ""); // the root
    fs::current_path(tmp.path());
}

TEST_F(Disk, CurrentDirectoryOf64CharactersAndPast) {
    // A folder whose DOS path (without the leading "\") is exactly 64 long.
    std::size_t have = tmp.path().size() - 1 + 1; // the path without "/", then "/"
    // Keeps the unsigned 64 - have from wrapping. With /tmp/abc123, have is 11 and the name gets
    // 53 letters: 10 + 1 + 53 = 64.
    ASSERT_LT(have, 60u);
    std::string name(64 - have, 'd');
    fs::create_directory(name);
    fs::current_path(name);
    std::string cur;
    ASSERT_EQ(dos::current_dir(0, cur), 0);
    EXPECT_EQ(cur.size(), 64u);
    fs::create_directory("e");
    fs::current_path("e");
    // The extra "\e" makes 66 characters. The failure must also clear the old text, unlike
    // disk_free, which keeps its record.
    cur = "stale";
    EXPECT_EQ(dos::current_dir(0, cur), dos::kPathNotFound);
    EXPECT_EQ(cur, "");
    fs::current_path(tmp.path());
}

TEST_F(Disk, CriticalErrorHandlerKeepsTheVector) {
    // An arbitrary pointer, so that crit_restore can pass only by putting back the saved vector.
    const machine::FarPtr before = machine::FarPtr::make(0x1234, 0x5678);
    machine::set_vector(0x24, before);
    dos::crit_install();
    EXPECT_EQ(machine::get_vector(0x24),
              machine::FarPtr::make(machine::kNativeSeg, machine::kNativeCritErr));
    EXPECT_FALSE(dos::crit_noted());
    dos::crit_restore();
    EXPECT_EQ(machine::get_vector(0x24), before);
}

TEST(Country, DateFormatSetting) {
    const struct {
        const char* value;
        std::uint16_t format;
    } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"7", 7}, {"x", 0}, {"", 0}};
    // With the locale fixed, the fallback for "x" and "" is a known 0 and does not depend on the
    // user's settings.
    setenv("LC_ALL", "C", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        setenv("KORVELDIN_DATEFMT", c.value, 1);
        EXPECT_EQ(dos::country_info().date_format, c.format);
    }
    unsetenv("KORVELDIN_DATEFMT");
    EXPECT_EQ(dos::country_info().date_format, 0); // the C locale's month/day/year
    unsetenv("LC_ALL");
}

TEST(Country, FixedToday) {
    setenv("KORVELDIN_TODAY", "1990-03-05", 1);
    dos::Date d = dos::today();
    EXPECT_EQ(d.year, 1990);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.day, 5);
    EXPECT_EQ(d.weekday, 1); // a Monday
    setenv("KORVELDIN_TODAY", "2024-02-29", 1);
    // Weekdays count from Sunday as 0, so 4 is Thursday; the 29th is valid because 2024 is a leap
    // year.
    EXPECT_EQ(dos::today().weekday, 4);
    // In turn: no leap day in 1990, a date before the DOS epoch of 1980, missing zero padding, and
    // no date at all.
    for (const char* bad : {"1990-02-29", "1979-12-31", "1990-3-5", "yesterday"}) {
        setenv("KORVELDIN_TODAY", bad, 1);
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        EXPECT_EQ(dos::today().year, tm.tm_year + 1900) << bad; // the clock
    }
    unsetenv("KORVELDIN_TODAY");
}

} // namespace
