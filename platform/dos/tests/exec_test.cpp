// EXEC of a real child program: the tail's bytes unchanged, the return code
// through 4Dh, the same DOS machine, vectors 22h-24h restored, no descriptor
// inherited but the machine's, the program found case-insensitively.
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_dir.h"
#include "platform/machine/exit.h"
#include "platform/machine/machine.h"

namespace {

namespace dos = plat::dos;
namespace fs = std::filesystem;
namespace machine = plat::machine;
using plat::testing::TempDir;

// Starts a real child through dos::exec and checks what passes between the two programs. The child
// writes what it received to the file named by EXEC_CHILD_REPORT, and report() reads one line of
// it back. Other results come through child_return_code() and through the machine memory both
// share, so SetUp attaches the machine first. Each child that reports overwrites the file, so a
// test reads it before the next exec.
std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Gives the form the child prints with %02X, so control bytes compare as text: " A" becomes 2041.
// The unsigned char keeps bytes from 80h up from becoming a negative index.
std::string hex(std::string_view s) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

class Exec : public ::testing::Test {
  protected:
    void SetUp() override {
        machine::attach();
        fs::create_directory("home");
        // This copy has no extension and the next has mixed case; the tests reach both through
        // upper-case .EXE names.
        fs::copy_file(DOS_EXEC_CHILD, "home/kar");
        fs::copy_file(DOS_EXEC_CHILD, "home/Kav.Exe");
        TempDir::write_file("home/plain.exe", "not a program");
        setenv("EXEC_CHILD_REPORT", (tmp.path() + "/report").c_str(), 1);
        // A value inherited from outside would show up in the child's report where an empty
        // environment is expected.
        unsetenv("KORVELDIN_DOSENV");
    }
    void TearDown() override { unsetenv("EXEC_CHILD_REPORT"); }
    // The key must be followed by a space. An empty descriptor list is written as "fds " and gives
    // "", but an empty environment is "env" alone and gives "(missing)".
    std::string report(std::string_view key) const {
        std::string all = TempDir::read_file(tmp.path() + "/report");
        std::size_t at = all.find(std::string(key) + " ");
        if (at == std::string::npos) return "(missing)";
        at += key.size() + 1;
        return all.substr(at, all.find('\n', at) - at);
    }
    std::string home() const { return tmp.dos() + "\\HOME"; }
    TempDir tmp;
};

TEST_F(Exec, TailReturnCodeSharedMemoryAndVectors) {
    machine::FarPtr block = machine::alloc(16);
    ASSERT_FALSE(block.null);
    // Saved before EXEC because the child sets all three vectors to DEAD:BEEF.
    std::vector<machine::FarPtr> vectors;
    for (int v = 0x22; v <= 0x24; ++v)
        vectors.push_back(machine::get_vector(static_cast<std::uint8_t>(v)));
    // Descriptors a parent may hold: a DOS file, and one a careless layer left inheritable.
    std::uint16_t h = 0;
    ASSERT_EQ(dos::create("OPEN.TXT", 0, h), 0);
    // Opened without O_CLOEXEC, so the child would inherit it unless exec keeps it back.
    int leaky = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaky, 0);

    // The child reads the three numbers as exit code, segment and offset. The rest is text that a
    // shell or an argument splitter would alter, yet it must arrive as one argument.
    std::string tail = " 42 " + std::to_string(block.seg) + " " + std::to_string(block.off) +
                       "  a,b;c \"q\" 'x' *?&|$(x) \\ %\r";
    ASSERT_EQ(dos::exec(home() + "\\KAR.EXE", bytes(tail)), 0);
    EXPECT_EQ(dos::child_return_code(), 42);
    EXPECT_EQ(report("argc"), "2");
    EXPECT_EQ(report("tail"), hex(tail));
    EXPECT_EQ(report("fds"), "");
    EXPECT_EQ(report("root"), "0");
    EXPECT_EQ(*machine::at(block), 0x5A);
    for (int v = 0x22; v <= 0x24; ++v)
        EXPECT_EQ(machine::get_vector(static_cast<std::uint8_t>(v)), vectors[v - 0x22]) << v;
    ::close(leaky);
    dos::close(h);
    machine::free(block);
}

TEST_F(Exec, FindsTheProgram) {
    // KAR.EXE and kar both reach the file without an extension. A missing file, a missing folder
    // or drive, and a file that cannot run are told apart by their codes.
    const struct {
        std::string name;
        dos::Err err;
    } cases[] = {
        {home() + "\\KAR.EXE", 0},
        {home() + "\\kar", 0},
        {home() + "\\KAV.EXE", 0},
        {home() + "\\NONE.EXE", dos::kFileNotFound},
        {tmp.dos() + "\\NODIR\\KAR.EXE", dos::kPathNotFound},
        {home() + "\\PLAIN.EXE", dos::kAccessDenied},
        {"D:\\KAR.EXE", dos::kPathNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dos::exec(c.name, bytes(" 7 0 0")), c.err);
        if (c.err == 0) {
            EXPECT_EQ(dos::child_return_code(), 7);
        }
    }
}

TEST_F(Exec, SignalAndDosEnvironment) {
    ASSERT_EQ(dos::exec(home() + "\\KAR.EXE", bytes(" kill")), 0);
    // A signal sets the high byte to 1 and puts its number in the low byte: SIGTERM is 15, which
    // gives 10Fh.
    EXPECT_EQ(dos::child_return_code(), 0x100 | SIGTERM);

    // Each string ends with a zero byte and an empty string ends the block; sizeof is needed
    // because a plain C string would stop after the first.
    const char block[] = "PATH=C:\\BIN\0X=%1 y\0\0";
    ASSERT_EQ(
        dos::exec(home() + "\\KAR.EXE", bytes(" 0"), bytes(std::string_view(block, sizeof block))),
        0);
    EXPECT_EQ(report("env"), "[PATH=C:\\BIN] [X=%1 y]");

    ASSERT_EQ(dos::exec(home() + "\\KAR.EXE", bytes(" 0")), 0);
    EXPECT_EQ(report("env"), "(missing)"); // an empty environment: "env" alone
    // %00 is the text form of the zero byte, so this holds the one string A=1. Without a block
    // argument, exec passes it on to the child.
    setenv("KORVELDIN_DOSENV", "A=1%00", 1);
    ASSERT_EQ(dos::exec(home() + "\\KAR.EXE", bytes(" 0")), 0);
    EXPECT_EQ(report("env"), "[A=1]"); // a copy of the parent's
    unsetenv("KORVELDIN_DOSENV");
}

TEST_F(Exec, ExhaustedKeyScriptEndsTheParent) {
    // Stays -1 if exec returns normally; the child's exhausted flag must make it throw, with the
    // child's own code 3.
    int code = -1;
    try {
        dos::exec(home() + "\\KAR.EXE", bytes(" exhaust"));
    } catch (const machine::ProgramExit& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 3);
    // The flag lives in the shared machine and outlasts the child, so it is cleared for later
    // tests.
    machine::control().exhausted = 0;
}

} // namespace
