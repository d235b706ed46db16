// The menu's modules on their own: parameter lines, the look-up of programs and of
// the data directory, endings, the result slots in a DOS machine of the test's own,
// and the bytes of the hand-over files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "menu/MN001.h"
#include "menu/MN003.h"
#include "menu/MN004.h"
#include "menu/MN005.h"
#include "platform/machine/machine.h"
#include "tests/driver/driver.h"

namespace fs = std::filesystem;
using korv::test::TempDir;

namespace {

void make_exe(const fs::path& p, bool executable = true) {
    korv::test::write_file(p, "#!/bin/sh\n");
    fs::permissions(p, executable ? fs::perms::owner_all : fs::perms::owner_read);
}

TEST(MenuTails, EachProgramGetsItsWordsDataDirectoryFirst) {
    const std::string d = "/opt/k/data";
    EXPECT_EQ(MN_TAILQANTOR(d), "/opt/k/data");
    EXPECT_EQ(MN_TAILVELSAK(d, "KV", "R"), "/opt/k/data KV R");
    EXPECT_EQ(MN_TAILKEFU(d, "4", "PDFORM"), "/opt/k/data 4 PDFORM");
    EXPECT_EQ(MN_TAILBRONTEL(d, "EP", "M1000:0000"), "/opt/k/data EP M1000:0000");
    EXPECT_EQ(MN_TAILVOREL1(d, "M1000:0000"), "/opt/k/data M1000:0000");
    EXPECT_EQ(MN_TAILVOREL2(d), "/opt/k/data");
}

TEST(MenuTails, EachKindOffersAFormTheDataDirectoryHolds) {
    // Each kind from 1 to 6 must lead to a form that exists, since the menu offers that name and
    // Enter accepts it. Names come in capitals without extension, while the data directory's files
    // end in .fdf. A 7 or an empty kind gives an empty name.
    for (char k = '1'; k <= '6'; ++k) {
        const std::string form(MN_KEFUFORM(std::string(1, k)));
        ASSERT_FALSE(form.empty()) << k;
        EXPECT_TRUE(fs::exists(korv::test::data_dir() / (form + ".fdf"))) << form;
    }
    EXPECT_EQ(MN_KEFUFORM("1"), "PDSCHEMA");
    EXPECT_EQ(MN_KEFUFORM("7"), "");
    EXPECT_EQ(MN_KEFUFORM(""), "");
}

TEST(MenuTails, AWordHoldsNoBlankOrControlCharacter) {
    EXPECT_TRUE(MN_ISWORD("KV"));
    EXPECT_TRUE(MN_ISWORD("/home/user/build/data"));
    for (const char* w : {"", "K V", "KV\t", "a\nb", "\r", "x\x7f"})
        EXPECT_FALSE(MN_ISWORD(w)) << '"' << w << '"';
}

TEST(MenuLookup, DataDirectoryBesideTheBinFolderOrOfAnInstall) {
    TempDir t;
    const fs::path bin = t.path() / "bin";
    fs::create_directories(bin);
    // The order of the steps matters: no folder gives an empty path, the installed one is found
    // next, and data beside bin wins as soon as it exists although the other is still there.
    EXPECT_TRUE(MN_DATADIR(bin).empty());
    fs::create_directories(t.path() / "share" / "korveldin" / "data");
    EXPECT_EQ(MN_DATADIR(bin), t.path() / "share" / "korveldin" / "data");
    fs::create_directories(t.path() / "data");
    EXPECT_EQ(MN_DATADIR(bin), t.path() / "data");
    EXPECT_TRUE(MN_DATADIR(fs::path()).empty());
}

TEST(MenuLookup, AProgramIsAnExecutableFileOfExactlyItsName) {
    TempDir t;
    make_exe(t.path() / "qantor");
    // The name in small letters must not pass for VELSAK, so this needs a file system that tells
    // case apart.
    make_exe(t.path() / "velsak");                // the report is VELSAK
    make_exe(t.path() / "kefu", false);           // not executable
    fs::create_directories(t.path() / "brontel"); // a folder
    EXPECT_TRUE(MN_HASPROGRAM(t.path(), "qantor"));
    EXPECT_FALSE(MN_HASPROGRAM(t.path(), "VELSAK"));
    EXPECT_FALSE(MN_HASPROGRAM(t.path(), "kefu"));
    EXPECT_FALSE(MN_HASPROGRAM(t.path(), "brontel"));
    EXPECT_FALSE(MN_HASPROGRAM(t.path(), "vorel2"));
}

TEST(MenuLookup, TheDrawTaskNeedsBothPhases) {
    // Two folders, so that each phase is tried alone before t gets the second one too. Leaving
    // needs no program.
    TempDir t, second;
    make_exe(t.path() / "vorel1");
    EXPECT_FALSE(MN_AVAILABLE(MNTASK::DRAW, t.path()));
    make_exe(second.path() / "vorel2");
    EXPECT_FALSE(MN_AVAILABLE(MNTASK::DRAW, second.path()));
    make_exe(t.path() / "vorel2");
    EXPECT_TRUE(MN_AVAILABLE(MNTASK::DRAW, t.path()));
    EXPECT_FALSE(MN_AVAILABLE(MNTASK::LDS, t.path()));
    EXPECT_TRUE(MN_AVAILABLE(MNTASK::LEAVE, t.path()));
}

TEST(MenuEndings, ExitCodesSignalsAndStartFailuresAreToldApart) {
    // A start error outweighs the code: {11, 1} is a failed start with number 11. With err 0,
    // codes up to 255 are exit codes, and 0x109 is 0x100 plus signal 9.
    struct Case {
        MNOUTCOME outcome;
        MNENDING ending;
        int number;
    } cases[] = {
        {{0, 0}, MNENDING::NORMAL, 0},        {{0, 1}, MNENDING::ERROREXIT, 1},
        {{0, 3}, MNENDING::EXHAUSTED, 3},     {{0, 2}, MNENDING::OTHERCODE, 2},
        {{0, 255}, MNENDING::OTHERCODE, 255}, {{0, 0x109}, MNENDING::SIGNAL, 9},
        {{2, 0}, MNENDING::NOTSTARTED, 2},    {{11, 1}, MNENDING::NOTSTARTED, 11},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MN_ENDING(c.outcome), c.ending) << c.outcome.err << "/" << c.outcome.code;
        EXPECT_EQ(MN_ENDNUMBER(c.outcome), c.number) << c.outcome.err << "/" << c.outcome.code;
    }
}

class MenuMailbox : public ::testing::Test {
  protected:
    // Gives each test a machine and a block of its own. The variable is unset before the new
    // machine is attached, so its value cannot play a part; bytes points into that machine and
    // holds until TearDown.
    void SetUp() override {
        plat::machine::detach();
        unsetenv("KORVELDIN_MACHINE");
        plat::machine::attach();
        ASSERT_TRUE(MN_NEWMAILBOX(box));
        bytes = plat::machine::at(box.at);
    }
    void TearDown() override {
        // The block lies in the machine's memory, so it is freed before the machine is detached.
        MN_FREEMAILBOX(box);
        plat::machine::detach();
    }
    MAILBOX box;
    std::uint8_t* bytes = nullptr;
};

TEST_F(MenuMailbox, TheBlockIsOneAllocatedObjectOfZerosNamedByItsToken) {
    EXPECT_TRUE(plat::machine::object_ok(box.at, MN_MAILBOXSIZE));
    for (std::size_t i = 0; i < MN_MAILBOXSIZE; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    char want[16];
    std::snprintf(want, sizeof want, "M%04X:%04X", box.at.seg, box.at.off);
    EXPECT_EQ(MN_TOKEN(box), want);
    EXPECT_EQ(MN_TOKEN(box).size(), 10u);
}

// Slot n starts at (n - 1) * 82, slot 5 at 328, with a length byte first and the text after it.
TEST_F(MenuMailbox, SlotsLieEightyTwoBytesApart) {
    MN_PUTSLOT(box, 1, "ABC");
    MN_PUTSLOT(box, 5, "XY");
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 1), 3), "ABC");
    EXPECT_EQ(bytes[328], 2);
    EXPECT_EQ(bytes[329], 'X');
    EXPECT_EQ(MN_GETSLOT(box, 1), "ABC");
    EXPECT_EQ(MN_GETSLOT(box, 5), "XY");
    EXPECT_EQ(MN_GETSLOT(box, 2), "");
}

TEST_F(MenuMailbox, AWriteChangesOnlyTheLengthByteAndTheNewText) {
    std::memset(bytes, 0xAA, MN_MAILBOXSIZE);
    MN_PUTSLOT(box, 1, "ABC");
    EXPECT_EQ(bytes[0], 3);
    // ABC fills bytes 1 to 3, so byte 4 is the first that must keep its old value; the write adds
    // no terminator or padding.
    EXPECT_EQ(bytes[4], 0xAA);
    MN_PUTSLOT(box, 1, "");
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 'A');
    EXPECT_EQ(MN_GETSLOT(box, 1), "");
}

// Slots run from 1 to 5 and a text may have 80 characters. One of 81 is dropped whole, not cut, so
// KEEP stays.
TEST_F(MenuMailbox, BadSlotsAndLongTextsChangeNothing) {
    MN_PUTSLOT(box, 2, "KEEP");
    MN_PUTSLOT(box, 2, std::string(81, 'x'));
    MN_PUTSLOT(box, 0, "A");
    MN_PUTSLOT(box, 6, "A");
    EXPECT_EQ(MN_GETSLOT(box, 2), "KEEP");
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(MN_GETSLOT(box, 0), "");
    EXPECT_EQ(MN_GETSLOT(box, 6), "");
    MN_PUTSLOT(box, 2, std::string(80, 'y'));
    EXPECT_EQ(MN_GETSLOT(box, 2), std::string(80, 'y'));
}

TEST_F(MenuMailbox, ALengthByteAboveEightyReadsEightyCharacters) {
    // Slot 2 has its length byte at 82 and its text from 83. The 81 letters end at byte 163, still
    // ahead of slot 3 at 164, and an 81st letter in the result would show a wrong limit.
    std::memset(bytes + 83, 'z', 81);
    bytes[82] = 200;
    EXPECT_EQ(MN_GETSLOT(box, 2), std::string(80, 'z'));
}

// MN_WRITEENTPIC takes no folder and writes to the current one, so each test works in a temporary
// folder. The old one is restored in TearDown, before dir is destroyed.
class MenuHandOver : public MenuMailbox {
  protected:
    void SetUp() override {
        MenuMailbox::SetUp();
        old = fs::current_path();
        fs::current_path(dir.path());
    }
    void TearDown() override {
        fs::current_path(old);
        MenuMailbox::TearDown();
    }
    TempDir dir;
    fs::path old;
};

TEST_F(MenuHandOver, TheTaskFileIsCrLfLinesReplacingAnOldFile) {
    korv::test::write_file(dir.path() / "ENTPIC.DM", "N\r\nOLD\r\nOLDER\r\nOLDEST\r\n");
    ASSERT_TRUE(MN_WRITEENTPIC("ORDERS", "ORDERS.LDS"));
    EXPECT_EQ(korv::test::read_file(dir.path() / "ENTPIC.DM"), "Y\r\nORDERS\r\nORDERS.LDS\r\n");
}

TEST_F(MenuHandOver, AFileThatCannotBeWrittenIsReported) {
    fs::create_directories(dir.path() / "ENTPIC.DM");
    EXPECT_FALSE(MN_WRITEENTPIC("ORDERS", "ORDERS.LDS"));
    // The failed write must leave what stands at that name in place.
    EXPECT_TRUE(fs::is_directory(dir.path() / "ENTPIC.DM"));
}

} // namespace
