// Signing on: the root process installs the manager in vector slot 0x66 of the
// shared DOS machine; DML_LOCATE finds it by the slot and the signatures.
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/dbm/dbm_runit.h"
#include "platform/dbm/tests/dbm_testing.h"
#include "platform/machine/machine.h"

namespace {

using namespace dbmtest;
using namespace plat::dbm;
namespace m = plat::machine;

// Gives each test an attached machine, a dictionary of its own that the environment names, and no
// open run unit. Installing the manager is left to the tests, since some need it to fail.
class Locate : public ::testing::Test {
  protected:
    void SetUp() override {
        make_dictionary(dir_ / "d.db", fixture("fixture_small.txt"));
        setenv("KORVELDIN_DICTIONARY", (dir_ / "d.db").c_str(), 1);
        m::attach();
        close_run_unit();
    }
    void TearDown() override {
        close_run_unit();
        // The slot last located is remembered beyond one test, and one test leaves it at 0x70, so
        // 0x66 is named again here. The call may open a run unit, hence the second close, and it
        // needs the machine, hence its place before detach.
        DML_LOCATE(0x66);
        close_run_unit();
        m::detach();
        unsetenv("KORVELDIN_DICTIONARY");
    }
    TempDir dir_;
};

TEST_F(Locate, FindsTheInstalledManager) {
    ASSERT_TRUE(install_manager());
    m::FarPtr v = m::get_vector(0x66);
    EXPECT_EQ(v.off, m::kDbmSegA);
    EXPECT_EQ(v.seg, m::kDbmSegB);
    EXPECT_EQ(DML_LOCATE(0), 0);
    ASSERT_NE(run_unit(), nullptr);
    EXPECT_EQ(DML_FINDFIRSTMEMBER("PDSNAMES"), 0);
    // Slots end at 255, so 256 is the first number refused, with a status of its own. 0 means the
    // stored slot.
    EXPECT_EQ(DML_LOCATE(256), 30);
    EXPECT_EQ(DML_LOCATE(0xFFFF), 30);
}

TEST_F(Locate, AnotherSlotReplacesTheStoredOne) {
    ASSERT_TRUE(install_manager());
    // Only the pointer moves to 0x70; the manager's bytes in memory stay as they are.
    m::set_vector(0x70, m::get_vector(0x66));
    m::set_vector(0x66, m::FarPtr{});
    EXPECT_EQ(DML_LOCATE(0), 60);
    EXPECT_EQ(DML_LOCATE(0x70), 0);
    close_run_unit();
    EXPECT_EQ(DML_LOCATE(0), 0); // 0x70 is the stored slot now
}

TEST_F(Locate, NoSignatureNoManager) {
    ASSERT_TRUE(install_manager());
    // Flipping all eight bits makes the byte differ whatever it held. The vector still points to
    // the manager, so the signature alone decides.
    m::at(m::FarPtr::make(m::kDbmSegB, 0x00F3))[0] ^= 0xFF;
    EXPECT_EQ(DML_LOCATE(0), 60);
    EXPECT_EQ(run_unit(), nullptr);
    EXPECT_EQ(DML_FINDFIRSTMEMBER("PDSNAMES"), status::kNotLocated);
}

TEST_F(Locate, AMissingOrBadDictionaryIsNotResident) {
    setenv("KORVELDIN_DICTIONARY", (dir_ / "none.db").c_str(), 1);
    EXPECT_FALSE(install_manager());
    EXPECT_TRUE(m::get_vector(0x66).null);
    EXPECT_EQ(DML_LOCATE(0), 60);
    // Installed while the file was sound, gone by the time a program signs on.
    setenv("KORVELDIN_DICTIONARY", (dir_ / "d.db").c_str(), 1);
    ASSERT_TRUE(install_manager());
    // Signing on opens the dictionary again, so an installed manager does not help once the file
    // is bad.
    write_file(dir_ / "d.db", "not a dictionary");
    EXPECT_EQ(DML_LOCATE(0), 60);
}

TEST(LocateDefaults, DictionaryPathSetting) {
    setenv("KORVELDIN_DICTIONARY", "/x/dict.db", 1);
    EXPECT_EQ(dictionary_path(), "/x/dict.db");
    // Each setting is removed before the next is tried, which shows the order: the dictionary's
    // own variable, then XDG_DATA_HOME, then HOME.
    unsetenv("KORVELDIN_DICTIONARY");
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(dictionary_path(), "/data/korveldin/dictionary.db");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(dictionary_path(), "/home/u/.local/share/korveldin/dictionary.db");
}

TEST(LocateDefaults, NoMachineNoManager) {
    m::detach();
    EXPECT_FALSE(install_manager());
    EXPECT_EQ(DML_LOCATE(0), 60);
    EXPECT_FALSE(m::attached());
}

} // namespace
