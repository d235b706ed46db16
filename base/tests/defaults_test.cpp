// System defaults and the options in a fixture dictionary: CO_GETDEFAULT,
// CO_SETDEFAULT, GL_INITOPTIONS, the options panel (Alt-F6), the prompt-set toggle
// (Alt-F5) and CO_NEXTREF.
#include "base/CO000.h"
#include "base/DS000.h"
#include "base/DS003.h"
#include "base/ER000.h"
#include "base/GL002.h"
#include "base/KB001.h"
#include "base/MS000.h"
#include "base/MS001.h"
#include "base/ST000.h"
#include "base/tests/base_fixture.h"
#include "platform/dbm/dbm_runit.h"
#include "platform/dbm/dbm_store.h"
#include "platform/dbm/dbm_text.h"
#include "platform/dbm/dml.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace basetest;

// Checks how system defaults and the six options travel between memory and the SYSPARAM records of
// a fixture dictionary. Each test builds its own dictionary, most of them through dictionary(),
// and then calls the library directly or feeds scripted keys to a waiting routine inside run().
// Results are read back from three places: the library's globals, the screen, and dump(), which
// lags behind CO_SETDEFAULT until the keyboard is next read. The three records here carry the
// references 1, 7 and 12, right-aligned in five characters, for the CO_NEXTREF tests.
constexpr const char* kRecords = R"(
record PDRECORD RC
  PDRREF "    1"
  PDRNAME "CUSTOMER"
  in PDRREFS
record PDRECORD RA
  PDRREF "    7"
  PDRNAME "ACCOUNT"
  in PDRREFS
record PDRECORD RB
  PDRREF "   12"
  PDRNAME "BRANCH"
  in PDRREFS
)";

class Defaults : public BaseTest {
  protected:
    void SetUp() override {
        BaseTest::SetUp();
        DS_SETMODE(3);
        for (int i = 0; i < 18; ++i)
            DS_ATTR[i] = 0x07;
    }
    std::string dglob() {
        PStr<65> v;
        CO_GETDEFAULT(PStr<5>("DGLOB"), v);
        return v.str();
    }
    // The options panel's scripts and prompt 12 in both sets.
    void panel_scripts() {
        // Entries 2k and 2k+1 hold the on and off texts of option k, so option 4 uses 8 and 9.
        // Option 6 breaks the pattern with 14 and 15. Prompt 12 sits at 312 in the primary set and
        // at 612 in the second one.
        MsFile f;
        f.add(1, {text_record(6, 20, 0, "OPTIONS PANEL")});
        for (int k = 1; k <= 6; ++k) {
            const int on = k < 6 ? 2 * k : 14;
            f.add(on, {text_record(7 + k, 48, 0, "On" + std::to_string(k))});
            f.add(on + 1, {text_record(7 + k, 48, 0, "Of" + std::to_string(k))});
        }
        f.add(312, {text_record(22, 0, 0, "PRIMARY PROMPT"), ops_record({op(8, 22, 40), op(9)})});
        f.add(612, {text_record(22, 0, 0, "SECOND PROMPT "), ops_record({op(8, 22, 41), op(9)})});
        write("MSFILE.DM", f.bytes());
        write("ERFILE.DM", erfile_bytes({"01 message"}));
        // The error file is opened before the message file because a missing MSFILE.DM is reported
        // with a text taken from ERFILE.DM.
        ER_OPEN();
        MS_OPEN();
        DS_STATE.hotkeys = true;
    }
    std::string db_;
};

TEST_F(Defaults, GetAndSet) {
    dictionary("");
    // The variable starts with text in it, so the empty result proves that CO_GETDEFAULT clears
    // its output when the key has no record.
    PStr<65> v("stale");
    CO_GETDEFAULT(PStr<5>("QXPDS"), v);
    EXPECT_EQ(v.str(), "");
    CO_SETDEFAULT(PStr<65>("SALES"), PStr<5>("QXPDS"));
    CO_GETDEFAULT(PStr<5>("QXPDS"), v);
    EXPECT_EQ(v.str(), "SALES");
    CO_SETDEFAULT(PStr<65>("STOCK"), PStr<5>("QXPDS"));
    // Another process sees the changes once the writer next reads the keyboard.
    EXPECT_EQ(dump().find("STOCK"), std::string::npos) << dump();
    ST_KEYPRESSED();
    EXPECT_NE(dump().find("SYSVAL \"STOCK\""), std::string::npos) << dump();
    CO_SETDEFAULT(PStr<65>(""), PStr<5>("QXPDS"));
    CO_GETDEFAULT(PStr<5>("QXPDS"), v);
    EXPECT_EQ(v.str(), "");
    ST_KEYPRESSED();
    EXPECT_EQ(dump().find("QXPDS"), std::string::npos) << "an empty value deletes the record";
    CO_SETDEFAULT(PStr<65>(""), PStr<5>("QXPDS")); // nothing to delete: nothing happens
    ST_KEYPRESSED();
    // Searching for the record type rather than the key also shows that deleting an absent default
    // did not leave an empty record behind.
    EXPECT_EQ(dump().find("SYSPARAM"), std::string::npos);
}

TEST_F(Defaults, OptionsLoadedOrRewritten) {
    struct Case {
        const char* stored; // nullptr: no DGLOB record
        const char* after;
        std::array<bool, 7> options;
    };
    // Only a stored value of exactly six characters is kept. Five or seven characters, or no
    // record at all, are replaced by 000011 in the dictionary too. In a kept value '0' and a blank
    // mean off and the other characters tried mean on, so "1x0 21" gives on, on, off, off, on, on
    // and is not rewritten. Index 0 of the options is unused.
    const Case cases[] = {
        {nullptr, "000011", {false, false, false, false, false, true, true}},
        {"00001", "000011", {false, false, false, false, false, true, true}},
        {"0000111", "000011", {false, false, false, false, false, true, true}},
        {"101010", "101010", {false, true, false, true, false, true, false}},
        {"1x0 21", "1x0 21", {false, true, true, false, false, true, true}},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh machine and dictionary. Tearing down first keeps the calls
        // paired, since the framework has already run SetUp once and will run TearDown once more
        // after the body.
        TearDown();
        SetUp();
        std::string body;
        if (c.stored)
            body = std::string("record SYSPARAM D\n  SYSKEY \"DGLOB\"\n  SYSVAL \"") + c.stored +
                   "\"\n  in V0300\n";
        dictionary(body);
        // With the flags all cleared beforehand, an option found on afterwards must have been set
        // by GL_INITOPTIONS.
        GL_OPTIONS.fill(false);
        GL_INITOPTIONS();
        EXPECT_EQ(dglob(), c.after) << (c.stored ? c.stored : "none");
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(GL_OPTIONS[k], c.options[k]) << k;
    }
}

TEST_F(Defaults, OptionsPanelTogglesAndStores) {
    dictionary("");
    panel_scripts();
    GL_INITOPTIONS();
    DS_WRITEAT(2, 0, 0x07, "program screen");
    DS_SETCURSOR(4, 4);
    const std::string before = screen();
    // Alt-F6 opens the panel on top of KB_GETKEY, F1 and x are refused there, 4 turns option 4 on
    // and Esc returns to the wait, which Enter ends. The options go from 000011 to 000111, and the
    // screen and cursor must come back as they were.
    keys("<Alt-F6><snap panel><F1>4<snap toggled>x<Esc><Enter>");
    EXPECT_EQ(run([] { KB_GETKEY(KEYSET{13}); }), 0);
    const std::string p = snap("panel"), t = snap("toggled");
    EXPECT_NE(p.find("OPTIONS PANEL"), std::string::npos);
    for (int k = 1; k <= 4; ++k)
        EXPECT_NE(p.find("Of" + std::to_string(k)), std::string::npos) << k;
    EXPECT_NE(p.find("On5"), std::string::npos);
    EXPECT_NE(p.find("On6"), std::string::npos);
    EXPECT_NE(t.find("On4"), std::string::npos);
    EXPECT_EQ(beeps(), 2); // F1 inside the panel and "x"
    EXPECT_EQ(dglob(), "000111");
    EXPECT_NE(dump().find("SYSVAL \"000111\""), std::string::npos);
    EXPECT_EQ(screen(), before);
    int r, c;
    cursor(r, c);
    EXPECT_EQ(r, 4);
    EXPECT_EQ(c, 4);
}

TEST_F(Defaults, ChangingThePromptSetShowsThePromptAgain) {
    dictionary("");
    panel_scripts();
    GL_INITOPTIONS();
    MS_SHOW('P', 12);
    EXPECT_EQ(row(22).substr(0, 14), "PRIMARY PROMPT");
    DS_SETCURSOR(22, 40);
    // Alt-F6, option 6, Esc: the prompt comes back in the other set.
    keys("<Alt-F6>6<Esc><snap second><Alt-F5><snap first><Enter>");
    EXPECT_EQ(run([] { KB_GETKEY(KEYSET{13}); }), 0);
    EXPECT_NE(snap("second").find("SECOND PROMPT"), std::string::npos);
    EXPECT_NE(snap("first").find("PRIMARY PROMPT"), std::string::npos);
    EXPECT_TRUE(GL_OPTIONS[6]);
    EXPECT_EQ(dglob(), "000011");
    int r, c;
    cursor(r, c);
    EXPECT_EQ(r, 22);
    EXPECT_EQ(c, 40) << "the cursor stays where the program had it";
}

// ER_MESSAGE and the panel it is interrupted by both have to put the cursor back. If the panel
// overwrote the position kept by the message, the cursor would not return to row 9, column 30,
// visible.
TEST_F(Defaults, ACursorSavedByAWaitingMessageSurvivesThePanel) {
    dictionary("");
    panel_scripts();
    GL_INITOPTIONS();
    DS_SETCURSOR(9, 30);
    DS_CURSOR('Y');
    keys("<Alt-F6><Esc><Enter>");
    EXPECT_EQ(run([] { ER_MESSAGE(2, 1); }), 0);
    int r, c;
    cursor(r, c);
    EXPECT_EQ(r, 9);
    EXPECT_EQ(c, 30);
    EXPECT_TRUE(DS_STATE.visible);
}

TEST_F(Defaults, NextReference) {
    dictionary(kRecords);
    // With a current member, which is kept.
    EXPECT_EQ(DML_FINDBYSORTKEY("PDRREFS", PStr<5>("    7").bytes()), 0);
    PStr<5> ref;
    CO_NEXTREF(PStr<8>("PDRREFS"), PStr<8>("PDRREF"), ref);
    EXPECT_EQ(ref.str(), "   13");
    std::array<std::uint8_t, 6> item{};
    EXPECT_EQ(DML_GETMEMBERITEM("PDRREF,PDRREFS", item), 0);
    PStr<5> kept;
    kept.load(item);
    EXPECT_EQ(kept.str(), "    7");
    // An empty set starts at 1.
    CO_NEXTREF(PStr<8>("PDSREFS"), PStr<8>("PDSREF"), ref);
    EXPECT_EQ(ref.str(), "    1");
}

TEST_F(Defaults, NextReferenceWithoutAnOwnerIsFatal) {
    // Only an empty set (255) gives "    1"; no owner (21) is a database error.
    dictionary(kRecords);
    // The fatal banner waits for Enter, so the key must be in the script before the run starts.
    keys("<Enter>");
    std::string report;
    EXPECT_EQ(run(
                  [] {
                      PStr<5> ref;
                      CO_NEXTREF(PStr<8>("PDRECS"), PStr<8>("PDRREF"), ref);
                  },
                  &report),
              1);
    EXPECT_EQ(report, "? Error: KORVELDIN Error    Error Code3009, Status 21");
}

// dictionary() is deliberately not called here, so no manager is located. Codes 17 and 18 come out
// as 3017 and 3018; the test leaves the status open and compares only the number.
TEST_F(Defaults, DefaultsDatabaseErrorsAreFatal) {
    // Without a located manager every operation is refused.
    const std::pair<std::function<void()>, int> cases[] = {
        {[] {
             PStr<65> v;
             CO_GETDEFAULT(PStr<5>("DGLOB"), v);
         },
         3017},
        {[] { CO_SETDEFAULT(PStr<65>("1"), PStr<5>("DGLOB")); }, 3018},
    };
    for (const auto& [body, number] : cases) {
        keys("<Enter>");
        std::string report;
        EXPECT_EQ(run(body, &report), 1);
        EXPECT_NE(report.find("Error Code" + std::to_string(number)), std::string::npos) << report;
    }
}

TEST_F(Defaults, ModeOperation) {
    dictionary("");
    // Both directions of the switch must report status 0 on an open dictionary.
    EXPECT_EQ(GL_DBMODE(true), 0);
    EXPECT_EQ(GL_DBMODE(false), 0);
}

} // namespace
