// The shared DOS machine: far addresses, vectors, the stack-like allocator and
// the check of objects that arrive from outside.
#include "platform/machine/machine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace machine = plat::machine;
using machine::FarPtr;

// The tests drive the machine through its public functions, each on a machine that SetUp builds
// fresh and TearDown drops, so blocks, vectors and notes of one test never reach the next. Most
// work in one process; the last forks a real child that joins the same memory between exec_enter()
// and exec_leave().
class Machine : public ::testing::Test {
  protected:
    void SetUp() override {
        machine::detach();
        // attach() joins whatever machine the environment names; with the name gone it has to
        // create one, and this process is its root.
        unsetenv("KORVELDIN_MACHINE");
        machine::attach();
    }
    void TearDown() override { machine::detach(); }
};

TEST_F(Machine, FarAddressesIndexTheMemory) {
    EXPECT_EQ(FarPtr::make(0xB800, 0x0010).linear(), 0xB8010u);
    // 0x1234 shifted left by 4 is 0x12340, plus offset 5 gives 0x12345.
    EXPECT_EQ(machine::at(FarPtr::make(0x1234, 0x0005)), machine::linear(0x12345));
    // The video page starts blank in attribute 07h.
    EXPECT_EQ(machine::linear(0xB8000)[0], ' ');
    EXPECT_EQ(machine::linear(0xB8000)[1], 0x07);
}

TEST_F(Machine, NotesAreLinesTakenFromWhereARunBegan) {
    const std::uint32_t at = machine::notes_length();
    machine::add_note("? Error: first");
    machine::add_note("second");
    EXPECT_EQ(machine::notes_from(at, false), "? Error: first\nsecond\n");
    // The first note is 14 characters and its line end, so the second starts at at + 15. Dropping
    // from there leaves the first in place.
    EXPECT_EQ(machine::notes_from(at + 15, true), "second\n");
    EXPECT_EQ(machine::notes_length(), at + 15);
    // A note longer than the room left is cut, and still ends its line.
    machine::add_note(std::string(machine::kNotesSize * 2, 'x'));
    const std::string all = machine::notes_from(at, true);
    // The first note's 15 bytes are still there and count towards the total: the long note fills
    // the area to its last byte.
    EXPECT_EQ(all.size(), machine::kNotesSize - at);
    EXPECT_EQ(all.back(), '\n');
    machine::add_note("no room");
    EXPECT_EQ(machine::notes_from(at, true), "no room\n");
}

TEST_F(Machine, VectorsRoundTrip) {
    machine::set_vector(0x66, FarPtr::make(0x0070, 0x0060));
    FarPtr v = machine::get_vector(0x66);
    EXPECT_EQ(v.seg, 0x0070);
    EXPECT_EQ(v.off, 0x0060);
    EXPECT_FALSE(v.null);
    EXPECT_TRUE(machine::get_vector(0x67).null);
}

TEST_F(Machine, ObjectCheckRefusesWhatReachesPastItsBlock) {
    FarPtr a = machine::alloc(410);
    ASSERT_FALSE(a.null);
    EXPECT_TRUE(machine::object_ok(a, 410));
    EXPECT_TRUE(machine::object_ok(FarPtr::make(a.seg, 10), 400));
    // The block is rounded to 416 bytes: 417 reaches past it.
    EXPECT_TRUE(machine::object_ok(a, 416));
    EXPECT_FALSE(machine::object_ok(a, 417));
    // 8 + 410 = 418, past the 416 bytes of the block, while 10 + 400 above ends at 410.
    EXPECT_FALSE(machine::object_ok(FarPtr::make(a.seg, 8), 410));
    EXPECT_FALSE(machine::object_ok(FarPtr::make(0x0050, 0), 16)); // never allocated
    EXPECT_FALSE(machine::object_ok(FarPtr{}, 1));
    machine::free(a);
    EXPECT_FALSE(machine::object_ok(a, 1));
}

TEST_F(Machine, BlocksAreZeroedAndDoNotOverlap) {
    FarPtr a = machine::alloc(100), b = machine::alloc(4008), c = machine::alloc(786);
    ASSERT_FALSE(a.null || b.null || c.null);
    EXPECT_GE(b.linear(), a.linear() + 100);
    EXPECT_GE(c.linear(), b.linear() + 4008);
    EXPECT_EQ(machine::at(b)[4007], 0);
    machine::free(b);
    FarPtr d = machine::alloc(50); // reuses the freed gap
    EXPECT_EQ(d.linear(), b.linear());
}

TEST_F(Machine, TooLargeAllocationFails) {
    // The heap runs from segment 0x1000 to 0xA000, which is 0x9000 paragraphs or 576 KiB, so 700
    // KiB cannot fit even in an empty machine.
    EXPECT_TRUE(machine::alloc(700 * 1024).null);
}

TEST_F(Machine, ChildBlocksAreReleasedWhenExecReturns) {
    FarPtr parent = machine::alloc(64);
    // Set before exec_enter(), so this is the value exec_leave() must bring back after the child
    // changes it.
    machine::set_vector(0x23, FarPtr::make(0xF000, 0));
    machine::exec_enter();
    pid_t pid = fork();
    if (pid == 0) {
        // The child joins the same machine through an inherited descriptor.
        int fd = dup(machine::machine_fd());
        // The descriptor is duplicated before the mapping is dropped, so joining again does not
        // depend on the first one staying open.
        machine::detach();
        setenv("KORVELDIN_MACHINE", std::to_string(fd).c_str(), 1);
        machine::attach();
        // _exit keeps the forked copy from running the rest of the test program. Code 2 means the
        // child made a machine of its own, 1 that its block was wrong.
        if (machine::is_root()) _exit(2);
        machine::FarPtr mine = machine::alloc(32);
        bool above = !mine.null && mine.linear() >= parent.linear() + 64;
        std::memcpy(machine::at(parent), "from child", 10);
        machine::set_vector(0x23, FarPtr::make(0x1234, 0x5678));
        _exit(above && machine::object_ok(mine, 32) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    machine::exec_leave();
    // Only vectors and the child's blocks are undone; what the child wrote into its parent's block
    // stays.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(machine::at(parent)), 10), "from child");
    EXPECT_EQ(machine::get_vector(0x23).seg, 0xF000);
    // Only the parent's block is left.
    int used = 0;
    for (const auto& b : machine::control().blocks)
        used += b.used;
    EXPECT_EQ(used, 1);
}

} // namespace
