// File variables of the run-time: the I/O result and its blocking rule, the
// error exit, text files with and without CR and long lines, typed files.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/dos/tests/temp_dir.h"
#include "platform/rtl/files.h"
#include "platform/rtl/program_exit.h"
#include "platform/rtl/tests/rtl_testing.h"

namespace {

namespace rtl = plat::rtl;
using plat::testing::TempDir;
using rtl::OnIoError;

class RtlFiles : public ::testing::Test {
  protected:
    // Runs body as a program; its exit code, with the report in last_error_report.
    static int program(const std::function<void()>& body) {
        return plat::testing::run_program(body);
    }
    TempDir tmp;
};

TEST_F(RtlFiles, ResultBlocksLaterOperationsUntilRead) {
    rtl::TextFile f(OnIoError::SetResult);
    f.assign("MISSING.DM");
    EXPECT_FALSE(f.reset());
    f.assign("NEW.DM");
    EXPECT_FALSE(f.rewrite()); // does nothing while the result waits
    EXPECT_FALSE(std::filesystem::exists("NEW.DM"));
    EXPECT_EQ(f.io_result(), 2);
    EXPECT_EQ(f.io_result(), 0); // reading clears it
    EXPECT_TRUE(f.rewrite());
    EXPECT_TRUE(f.write_line("one"));
    f.close();
    EXPECT_EQ(f.io_result(), 0);
    EXPECT_EQ(TempDir::read_file("NEW.DM"), "one\r\n");

    f.close(); // already closed
    EXPECT_EQ(f.io_result(), rtl::kNotOpen);
    rtl::TypedFile t(4, OnIoError::SetResult);
    EXPECT_FALSE(t.reset());
    EXPECT_EQ(t.io_result(), rtl::kNotAssigned);
}

TEST_F(RtlFiles, WithoutTrapAFailureIsTheErrorExit) {
    bool destroyed = false;
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    int code = program([&] {
        Guard g{&destroyed};
        rtl::TextFile f;
        f.assign("C:NOFILE.DM");
        f.reset();
        ADD_FAILURE() << "the error exit returned";
    });
    EXPECT_EQ(code, rtl::kExitError);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(rtl::last_error_report(), "? Error: I/O error on C:NOFILE.DM  Error Code2, Status 0");
}

TEST_F(RtlFiles, TextLinesWithAndWithoutCr) {
    std::string body =
        "one\r\ntwo\nthree\rstill three\r\n\r\n" + std::string(300, 'L') + "\nshort\nlast";
    TempDir::write_file("LINES.TXT", body);
    rtl::TextFile f;
    f.assign("lines.txt");
    ASSERT_TRUE(f.reset());
    std::vector<std::string> lines;
    std::string line;
    while (f.read_line(line))
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "one");
    EXPECT_EQ(lines[1], "two");
    EXPECT_EQ(lines[2], "three\rstill three"); // a CR not before LF is a character
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], std::string(255, 'L')); // the rest of the line is skipped
    EXPECT_EQ(lines[5], "short");
    EXPECT_EQ(lines[6], "last");
    EXPECT_TRUE(f.eof());
    EXPECT_FALSE(f.read_line(line));
    EXPECT_EQ(line, "");
    f.close();

    // Smaller capacities, characters and line skips, as a hand-over file is read.
    TempDir::write_file("GENPIC.DM", "Yes\r\nA_SCHEMA_NAME_OF_MORE_THAN_31_CHARS\r\n\r\nx\r");
    f.assign("GENPIC.DM");
    ASSERT_TRUE(f.reset());
    char c = 0;
    ASSERT_TRUE(f.read_char(c));
    EXPECT_EQ(c, 'Y');
    EXPECT_FALSE(f.eoln());
    f.skip_line();
    ASSERT_TRUE(f.read_line(line, 31));
    EXPECT_EQ(line, "A_SCHEMA_NAME_OF_MORE_THAN_31_C");
    EXPECT_TRUE(f.eoln());
    ASSERT_TRUE(f.read_char(c));
    EXPECT_EQ(c, 13); // an empty line: its end, not passed
    ASSERT_TRUE(f.read_char(c));
    EXPECT_EQ(c, 13);
    f.skip_line();
    ASSERT_TRUE(f.read_line(line));
    EXPECT_EQ(line, "x"); // CR at the end of the file ends the line
    ASSERT_TRUE(f.read_char(c));
    EXPECT_EQ(c, 26);
    EXPECT_TRUE(f.eof());
}

TEST_F(RtlFiles, TextWritingAndAppending) {
    rtl::TextFile f;
    f.assign("OUT.TXT");
    ASSERT_TRUE(f.rewrite());
    f.write("ab");
    f.write_line("c");
    f.write_line();
    f.write_line(std::string(5000, 'z')); // past the buffer
    f.close();
    EXPECT_EQ(TempDir::read_file("OUT.TXT"), "abc\r\n\r\n" + std::string(5000, 'z') + "\r\n");
    ASSERT_TRUE(f.append());
    f.write_line("more");
    f.close();
    EXPECT_EQ(TempDir::read_file("OUT.TXT").substr(5007), "\r\nmore\r\n");

    rtl::TextFile g(OnIoError::SetResult);
    g.assign("NOT-THERE.TXT");
    EXPECT_FALSE(g.append());
    EXPECT_EQ(g.io_result(), 2);
    g.assign("OUT.TXT");
    ASSERT_TRUE(g.reset());
    EXPECT_FALSE(g.write("x"));
    EXPECT_EQ(g.io_result(), rtl::kNotForOutput);
}

TEST_F(RtlFiles, WriteErrorsAreSeenAtTheEnd) {
    // Every write succeeds into the buffer; the full disk shows when it is written.
    rtl::TextFile f(OnIoError::SetResult);
    f.assign("\\DEV\\FULL");
    ASSERT_TRUE(f.append());
    EXPECT_TRUE(f.write_line("VALIDATE"));
    f.close();
    EXPECT_EQ(f.io_result(), rtl::kDiskFull);
    EXPECT_FALSE(f.is_open());

    int code = program([] {
        rtl::TextFile out;
        out.assign("\\DEV\\FULL");
        out.append();
        out.write_line("x");
        out.close();
    });
    EXPECT_EQ(code, rtl::kExitError);
    EXPECT_EQ(rtl::last_error_report(),
              "? Error: I/O error on \\DEV\\FULL  Error Code101, Status 0");
}

TEST_F(RtlFiles, TypedRecords) {
    auto rec = [](char c) { return std::vector<std::uint8_t>(46, static_cast<std::uint8_t>(c)); };
    rtl::TypedFile f(46, OnIoError::SetResult);
    f.assign("ERFILE.DM");
    ASSERT_TRUE(f.rewrite());
    for (char c : {'a', 'b', 'c'})
        ASSERT_TRUE(f.write(rec(c)));
    EXPECT_EQ(f.size(), 3u);
    EXPECT_TRUE(f.eof());
    ASSERT_TRUE(f.seek(1));
    std::vector<std::uint8_t> got(46);
    ASSERT_TRUE(f.read(got));
    EXPECT_EQ(got, rec('b'));
    EXPECT_EQ(f.position(), 2u);
    EXPECT_TRUE(f.seek(3)); // the end: appending
    EXPECT_FALSE(f.seek(4));
    EXPECT_EQ(f.io_result(), rtl::kReadPastEnd);
    ASSERT_TRUE(f.seek(3));
    EXPECT_FALSE(f.read(got));
    EXPECT_FALSE(f.seek(0)); // blocked until the result is read
    EXPECT_EQ(f.io_result(), rtl::kReadPastEnd);
    EXPECT_EQ(f.position(), 3u);
    ASSERT_TRUE(f.seek(2));
    ASSERT_TRUE(f.truncate());
    EXPECT_EQ(f.size(), 2u);
    // A short record is padded with zeros.
    ASSERT_TRUE(f.seek(2));
    ASSERT_TRUE(f.write(std::vector<std::uint8_t>{'z'}));
    f.close();
    std::string bytes = TempDir::read_file("ERFILE.DM");
    ASSERT_EQ(bytes.size(), 138u);
    EXPECT_EQ(bytes.substr(92), "z" + std::string(45, '\0'));

    // A partial last record does not count and cannot be read.
    TempDir::write_file("PART.DM", std::string(100, 'p'));
    rtl::TypedFile p(46, OnIoError::SetResult);
    p.assign("PART.DM");
    ASSERT_TRUE(p.reset(plat::dos::Access::Read));
    EXPECT_EQ(p.size(), 2u);
    ASSERT_TRUE(p.seek(2));
    EXPECT_FALSE(p.read(got));
    EXPECT_EQ(p.io_result(), rtl::kReadPastEnd);
    EXPECT_EQ(p.position(), 2u);
    EXPECT_FALSE(p.write(rec('q')));
    EXPECT_EQ(p.io_result(), rtl::kNotForOutput);
    p.close();
    EXPECT_EQ(TempDir::read_file("PART.DM"), std::string(100, 'p'));
}

TEST_F(RtlFiles, EraseAndRename) {
    TempDir::write_file("work.dm", "w");
    rtl::TextFile f(OnIoError::SetResult);
    f.assign("WORK.DM");
    f.rename("KEPT.DM");
    EXPECT_EQ(f.io_result(), 0);
    EXPECT_EQ(TempDir::read_file("KEPT.DM"), "w");
    f.erase();
    EXPECT_EQ(f.io_result(), 0);
    EXPECT_FALSE(std::filesystem::exists("KEPT.DM"));
    f.erase();
    EXPECT_EQ(f.io_result(), 2);
}

TEST_F(RtlFiles, ReplacePutsTheNewFileOverTheOldInOneStep) {
    TempDir::write_file("DIAG.LDS", "old");
    TempDir::write_file("DIAG.$$$", "new");
    rtl::TextFile f(OnIoError::SetResult);
    f.assign("DIAG.$$$");
    f.rename("DIAG.LDS"); // DOS rename refuses an existing target
    EXPECT_EQ(f.io_result(), 5);
    f.replace("diag.lds"); // found case-insensitively
    EXPECT_EQ(f.io_result(), 0);
    EXPECT_EQ(TempDir::read_file("DIAG.LDS"), "new");
    EXPECT_FALSE(std::filesystem::exists("DIAG.$$$"));
}

} // namespace
