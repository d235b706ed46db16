// The run unit's reads share one read transaction: it ends before a change,
// before EXEC, at a wait for a key and after the time bound, so a child's
// change is seen when EXEC returns and another process's after the next wait.
// Its changes are one group until the next keyboard read or poll: an EXEC child
// sees them at once, another process after that poll.
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

#include "platform/bios/bios.h"
#include "platform/dbm/dbm_runit.h"
#include "platform/dbm/tests/dbm_testing.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"

namespace {

using namespace dbmtest;
using namespace plat::dbm;
namespace m = plat::machine;

class Reads : public ::testing::Test {
  protected:
    void SetUp() override {
        make_dictionary(dir_ / "d.db", fixture("fixture_small.txt"));
        setenv("KORVELDIN_DICTIONARY", (dir_ / "d.db").c_str(), 1);
        m::attach();
        std::string error;
        ASSERT_TRUE(open_run_unit((dir_ / "d.db").string(), error)) << error;
        ASSERT_TRUE(other_ = Engine::open((dir_ / "d.db").string(), error)) << error;
        ASSERT_EQ(dml(*other_).FINDBYSORTKEY("V0300", T(5, "DGLOB")), 0);
    }
    void TearDown() override {
        other_.reset();
        close_run_unit();
        m::detach();
        unsetenv("KORVELDIN_DICTIONARY");
    }
    // DGLOB's value as the run unit reads it.
    std::string value() {
        std::uint8_t v[66] = {};
        EXPECT_EQ(DML_FINDBYSORTKEY("V0300", T(5, "DGLOB")), 0);
        EXPECT_EQ(DML_GETCURRENTITEM("SYSVAL", v), 0);
        return text_of(v);
    }
    void other_writes(const std::string& v) {
        ASSERT_EQ(dml(*other_).PUTCURRENTITEM("SYSVAL", T(65, v)), 0);
    }
    TempDir dir_;
    std::unique_ptr<Engine> other_;
};

TEST_F(Reads, AnotherProcessesChangeIsSeenAfterAKeyWait) {
    run_unit()->store().set_read_bound(60000);
    const std::string before = value();
    other_writes("CHANGED");
    EXPECT_EQ(value(), before); // the reads share one transaction
    // A wait: two keyboard-status polls with nothing between them.
    for (int i = 0; i < 2; ++i) {
        plat::bios::Regs r;
        r.ax = 0x0100;
        plat::bios::intr(0x16, r);
    }
    EXPECT_EQ(value(), "CHANGED");
}

TEST_F(Reads, AChildSeesItsParentsChangesAndTheParentTheChilds) {
    run_unit()->store().set_read_bound(60000);
    value();
    ASSERT_EQ(DML_PUTCURRENTITEM("SYSVAL", T(65, "PARENT")), 0); // no key read since
    std::string tail = " +CHILD";
    ASSERT_EQ(plat::dos::exec(DBM_EXEC_CHILD,
                              {reinterpret_cast<const std::uint8_t*>(tail.data()), tail.size()},
                              std::nullopt),
              0);
    EXPECT_EQ(plat::dos::child_return_code(), 0);
    EXPECT_EQ(value(), "PARENT+CHILD");
}

TEST_F(Reads, AChangeEndsTheReadTransactionAndCommitsAtTheNextPoll) {
    run_unit()->store().set_read_bound(60000);
    value();
    other_writes("OTHER");
    // The run unit's own change is made on the newest state; the other sees it
    // once the run unit has read the keyboard.
    ASSERT_EQ(DML_PUTCURRENTITEM("SYSVAL", T(65, "MINE")), 0);
    EXPECT_EQ(value(), "MINE");
    auto others_value = [&] {
        std::uint8_t v[66] = {};
        other_->store().end_read();
        EXPECT_EQ(dml(*other_).GETCURRENTITEM("SYSVAL", v), 0);
        return text_of(v);
    };
    EXPECT_EQ(others_value(), "OTHER");
    plat::bios::Regs r;
    r.ax = 0x0100; // one status poll, not yet a wait
    plat::bios::intr(0x16, r);
    EXPECT_EQ(others_value(), "MINE");
}

TEST_F(Reads, TheTimeBoundEndsTheReadTransaction) {
    value();
    other_writes("LATER");
    std::this_thread::sleep_for(std::chrono::milliseconds(Store::kReadBoundMs + 30));
    EXPECT_EQ(value(), "LATER");
}

} // namespace
