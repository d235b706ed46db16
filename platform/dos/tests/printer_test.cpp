// The printer sinks of KORVELDIN_PRINTER: the spool file, faults on every
// byte, the fail-at retry sequence, and the lp hand-off at the end.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_dir.h"
#include "platform/machine/machine.h"

namespace {

namespace dos = plat::dos;
namespace fs = std::filesystem;
using plat::testing::TempDir;

class Printer : public ::testing::Test {
  protected:
    void TearDown() override {
        dos::printer_finish();
        unsetenv("KORVELDIN_PRINTER");
    }
    static void use(const char* setting) {
        dos::printer_finish();
        if (setting)
            setenv("KORVELDIN_PRINTER", setting, 1);
        else
            unsetenv("KORVELDIN_PRINTER");
    }
    // Sends the text, retrying each faulting byte at once; the results in order.
    static std::vector<dos::Err> send(std::string_view text, int tries = 5) {
        std::vector<dos::Err> results;
        for (char c : text)
            for (int i = 0; i < tries; ++i) {
                dos::Err e = dos::print_char(static_cast<std::uint8_t>(c));
                results.push_back(e);
                if (e == 0) break;
            }
        return results;
    }
    TempDir tmp;
};

TEST_F(Printer, FileSinkAppendsEveryByteAtOnce) {
    TempDir::write_file("PRN.TXT", "before:");
    use(nullptr);
    EXPECT_EQ(dos::print_char('A'), 0);
    EXPECT_EQ(TempDir::read_file("PRN.TXT"), "before:A"); // nothing held back
    EXPECT_EQ(dos::print_char('\r'), 0);
    EXPECT_EQ(TempDir::read_file("PRN.TXT"), "before:A\r");

    use("file:out/listing.prn");
    EXPECT_NE(dos::print_char('x'), 0); // the folder is missing: a fault
    fs::create_directory("out");
    EXPECT_EQ(dos::print_char('x'), 0);
    EXPECT_EQ(TempDir::read_file("out/listing.prn"), "x");
}

TEST_F(Printer, FailFaultsEveryByteAsACriticalError) {
    use("fail");
    dos::crit_install();
    EXPECT_NE(dos::print_char('a'), 0);
    EXPECT_TRUE(dos::crit_noted());
    dos::crit_restore();
    EXPECT_NE(dos::print_char('a'), 0);
    EXPECT_FALSE(fs::exists("PRN.TXT"));
    use("no-such-sink");
    EXPECT_NE(dos::print_char('a'), 0);
}

TEST_F(Printer, FailAtRetrySequence) {
    use("fail-at:3x2");
    std::vector<dos::Err> r = send("abcde");
    ASSERT_EQ(r.size(), 7u);
    const bool faulted[] = {false, false, true, true, false, false, false};
    for (std::size_t i = 0; i < r.size(); ++i)
        EXPECT_EQ(r[i] != 0, faulted[i]) << i;
    EXPECT_EQ(TempDir::read_file("PRN.TXT"), "abcde");

    use("fail-at:1");
    r = send("xy");
    EXPECT_EQ(r.size(), 3u);
    EXPECT_NE(r[0], 0);
}

TEST_F(Printer, LpGetsTheSpoolWhenTheProgramEnds) {
    // A stand-in lp on PATH that records its arguments and the file's bytes.
    fs::create_directory("bin");
    TempDir::write_file("bin/lp", "#!/bin/sh\nprintf '%s|' \"$@\" > " + tmp.path() +
                                      "/args\ncat \"$1\" > " + tmp.path() + "/printed\n");
    fs::permissions("bin/lp", fs::perms::owner_all);
    std::string old_path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (tmp.path() + "/bin:" + old_path).c_str(), 1);

    // The spool is a new file of the run's own: PRN.TXT is never touched.
    TempDir::write_file("PRN.TXT", "old run\n");
    use("lp:");
    send("page");
    EXPECT_EQ(dos::printer_finish(), "");
    const std::string args = TempDir::read_file("args");
    ASSERT_EQ(args.rfind(tmp.path() + "/LP-", 0), 0u) << args;
    EXPECT_EQ(TempDir::read_file("printed"), "page");
    EXPECT_FALSE(fs::exists(args.substr(0, args.size() - 1))) << "lp took it";
    EXPECT_EQ(TempDir::read_file("PRN.TXT"), "old run\n");

    // A failing lp leaves the spool in place and says where, without printing
    // it itself; the next run gets a spool of its own and loses nothing.
    TempDir::write_file("bin/lp", "#!/bin/sh\nexit 1\n");
    use("lp:");
    send("again");
    ::testing::internal::CaptureStderr();
    std::string note = dos::printer_finish();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const std::string lead = "lp could not take the printer output; it is kept in ";
    ASSERT_EQ(note.rfind(lead, 0), 0u) << note;
    const std::string kept = note.substr(lead.size());
    EXPECT_EQ(TempDir::read_file(kept), "again");
    use("lp:");
    send("more");
    note = dos::printer_finish();
    ASSERT_EQ(note.rfind(lead, 0), 0u) << note;
    EXPECT_NE(note.substr(lead.size()), kept);
    EXPECT_EQ(TempDir::read_file(kept), "again");
    EXPECT_EQ(TempDir::read_file(note.substr(lead.size())), "more");

    // lp:PATH spools to PATH, this run's bytes only.
    TempDir::write_file("SPOOL.TXT", "old\n");
    use("lp:SPOOL.TXT");
    send("new");
    EXPECT_EQ(dos::printer_finish(), lead + "SPOOL.TXT");
    EXPECT_EQ(TempDir::read_file("SPOOL.TXT"), "new");
    setenv("PATH", old_path.c_str(), 1);
}

TEST_F(Printer, DestinationNamesWhereTheOutputGoes) {
    const std::pair<const char*, std::string> cases[] = {
        {nullptr, "PRN.TXT"},
        {"", "PRN.TXT"},
        {"file:", "PRN.TXT"},
        {"file:out/rep.txt", "out/rep.txt"},
        {"lp:", "lp"},
        {"lp:SPOOL.TXT", "lp"},
        {"fail-at:3x2", "PRN.TXT"},
        {"fail", ""},
        {"nonsense", ""},
    };
    for (const auto& [setting, where] : cases) {
        use(setting);
        EXPECT_EQ(dos::printer_destination(), where) << (setting ? setting : "(unset)");
    }
    // Asking prints nothing and opens nothing.
    use("lp:");
    dos::printer_destination();
    EXPECT_EQ(dos::printer_finish(), "");
    EXPECT_TRUE(fs::is_empty(tmp.path()));
}

TEST_F(Printer, LpInAChildProgramHasTheParentRepaintTheScreen) {
    // lp's own output lands on the terminal under the parent's screen.
    namespace machine = plat::machine;
    fs::create_directory("bin");
    TempDir::write_file("bin/lp", "#!/bin/sh\necho request id is PRN-1\n");
    fs::permissions("bin/lp", fs::perms::owner_all);
    std::string old_path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (tmp.path() + "/bin:" + old_path).c_str(), 1);
    machine::attach();
    machine::control().drawn_valid = 1;
    pid_t pid = fork();
    if (pid == 0) {
        // A program started by EXEC: it joins the machine and is not its root.
        int fd = dup(machine::machine_fd());
        machine::detach();
        setenv("KORVELDIN_MACHINE", std::to_string(fd).c_str(), 1);
        machine::attach();
        if (machine::is_root()) _exit(2);
        use("lp:");
        send("page");
        std::fflush(stdout);
        (void)!freopen("/dev/null", "w", stdout);
        dos::printer_finish();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    setenv("PATH", old_path.c_str(), 1);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(machine::control().drawn_valid, 0);
    for (const auto& e : fs::directory_iterator("."))
        EXPECT_NE(e.path().filename().string().rfind("LP-", 0), 0u) << "lp took it";
}

} // namespace
