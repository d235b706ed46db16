// The run unit's reads share one read transaction: it ends before a change,
// before EXEC, at a wait for a key and after the time bound, so a child's
// change is seen when EXEC returns and another process's after the next wait.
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

TEST_F(Reads, AChildsChangeIsSeenWhenExecReturns) {
    run_unit()->store().set_read_bound(60000);
    EXPECT_NE(value(), "FROMCHILD");
    std::string tail = " FROMCHILD";
    ASSERT_EQ(plat::dos::exec(DBM_EXEC_CHILD,
                              {reinterpret_cast<const std::uint8_t*>(tail.data()), tail.size()},
                              std::nullopt),
              0);
    EXPECT_EQ(plat::dos::child_return_code(), 0);
    EXPECT_EQ(value(), "FROMCHILD");
}

TEST_F(Reads, AChangeEndsTheReadTransactionAndCommitsAtOnce) {
    run_unit()->store().set_read_bound(60000);
    value();
    other_writes("OTHER");
    // The run unit's own change is made on the newest state and is seen by the other.
    ASSERT_EQ(DML_PUTCURRENTITEM("SYSVAL", T(65, "MINE")), 0);
    std::uint8_t v[66] = {};
    other_->store().end_read();
    ASSERT_EQ(dml(*other_).GETCURRENTITEM("SYSVAL", v), 0);
    EXPECT_EQ(text_of(v), "MINE");
    EXPECT_EQ(value(), "MINE");
}

TEST_F(Reads, TheTimeBoundEndsTheReadTransaction) {
    value();
    other_writes("LATER");
    std::this_thread::sleep_for(std::chrono::milliseconds(Store::kReadBoundMs + 30));
    EXPECT_EQ(value(), "LATER");
}

} // namespace
