// HP000/HP001: topic search in HELP.DM and the F1 dialogue over the help frame of
// HPFILE.DM, with both files written byte by byte.
#include "base/DS000.h"
#include "base/DS003.h"
#include "base/ER000.h"
#include "base/GL002.h"
#include "base/HP000.h"
#include "base/HP001.h"
#include "base/KB001.h"
#include "base/tests/base_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace basetest;

// Tests the choice of a help topic on plain lists first, then the whole F1 dialogue on help files
// built by the fixture. The dialogue tests set GL_CURPROMPT, script F1 and the paging keys, and
// let KB_GETKEY or ER_MESSAGE wait; the topic found gives the first page and the page count.
// Snapshots taken between keys show which page and which frame parts were up. This helper pads its
// list to whole records of ten, as HELP.DM is padded, so 13 topics become 20 slots.
std::vector<HELPTOPIC> topics(const std::vector<Topic>& list) {
    std::vector<HELPTOPIC> v;
    for (const Topic& t : list)
        v.push_back(
            HELPTOPIC{static_cast<std::int16_t>(t.prompt), static_cast<std::int16_t>(t.error),
                      static_cast<std::int16_t>(t.first), static_cast<std::int16_t>(t.count)});
    while (v.size() % 10)
        v.push_back(HELPTOPIC{});
    return v;
}

// With an error number the exact prompt and error pair wins, then the same error under prompt 0,
// then the general topic. Thus 9/99 gives page 10 and not prompt 9's own page 18. Without an error
// the prompt's topic is taken, or the general one if it has none.
TEST(HelpTopics, SearchByErrorThenPrompt) {
    // Record 1: prompts 0..9 (the tenth in use); record 2: 12, 12/5, 15 and empty slots.
    const std::vector<HELPTOPIC> file = topics({
        {0, 0, 10, 1},
        {0, 23, 11, 1},
        {5, 23, 12, 1},
        {7, 0, 13, 3},
        {7, 30, 16, 1},
        {8, 0, 17, 1},
        {9, 0, 18, 1},
        {9, 40, 19, 1},
        {9, 41, 20, 1},
        {9, 42, 21, 1},
        {12, 0, 22, 1},
        {12, 5, 23, 1},
        {15, 0, 24, 1},
    });
    struct Case {
        int prompt, error, first;
    };
    const Case cases[] = {
        {5, 23, 12},                           // error 23 under prompt 5
        {6, 23, 11},                           // no (6, 23): the (0, 23) topic
        {7, 0, 13},                            // no error, prompt 7
        {6, 0, 10},                            // nothing: the general topic
        {15, 0, 24},                           // record 1 passed over whole
        {12, 5, 23}, {10, 0, 10},              // record 2 starts with a larger prompt
        {7, 30, 16}, {0, 0, 10},  {9, 99, 10}, // an error with no topic
    };
    for (const Case& c : cases)
        EXPECT_EQ(HP_FINDTOPIC(file, static_cast<std::int16_t>(c.prompt),
                               static_cast<std::int16_t>(c.error))
                      .first,
                  c.first)
            << c.prompt << "/" << c.error;
    // An empty list gives first page 0, which is no valid page.
    EXPECT_EQ(HP_FINDTOPIC({}, 1, 1).first, 0);
}

class Help : public BaseTest {
  protected:
    void SetUp() override {
        BaseTest::SetUp();
        DS_SETMODE(3);
        for (int i = 0; i < 18; ++i)
            DS_ATTR[i] = 0x07;
        HpFile hp;
        // One index record covers 22 pages, so reaching page 24 takes two.
        hp.index_records = 2; // pages 1 to 24
        // These three arrays are indexed by page number, with slot 0 unused. Each frame part has
        // its own word at its own place, so a dump shows which parts were drawn.
        const char* frame[10] = {nullptr, "CLOSE", "OPEN",  "LATER", "FIRST",
                                 "MORE1", "LAST1", "MORE2", "LAST2", "FOOTER"};
        const int col[10] = {0, 0, 0, 0, 0, 10, 10, 20, 20, 30};
        const int rw[10] = {0, 0, 0, 24, 24, 24, 24, 24, 24, 23};
        for (int p = 1; p <= 9; ++p)
            hp.add(p, {text_record(rw[p], col[p], 0, frame[p])});
        for (int p = 10; p <= 24; ++p)
            hp.add(p, {ops_record({op(0, 5, 0, 5, 79, 0)}),
                       text_record(5, 0, 0, "PAGE " + std::to_string(p))});
        write("HPFILE.DM", hp.bytes());
        write("HELP.DM",
              help_bytes({{0, 0, 10, 1}, {0, 23, 11, 1}, {5, 23, 12, 1}, {7, 0, 13, 3}}));
        // Message 23 must exist, because one test waits on it to raise error 23.
        write("ERFILE.DM", erfile_bytes(std::vector<std::string>(23, "message")));
        ER_OPEN();
        HP_OPENPAGES();
        DS_STATE.hotkeys = true;
    }
    static bool has(const std::string& text, const std::string& what) {
        return text.find(what) != std::string::npos;
    }
};

TEST_F(Help, OnePageTopicTakesOnlyEscAndEnd) {
    DS_WRITEAT(2, 2, 0x1F, "program screen");
    const std::string before = screen();
    // Prompt 3 has no topic, so F1 falls back to the general one on page 10. As it is a single
    // page, it counts as first and last at once, and Space, PgDn and PgUp each beep.
    GL_CURPROMPT = 3;
    keys("<F1><snap help><Space><PgDn><PgUp><Esc><Enter>");
    EXPECT_EQ(run([] { KB_GETKEY(KEYSET{13}); }), 0);
    const std::string s = snap("help");
    EXPECT_TRUE(has(s, "PAGE 10")) << s;
    EXPECT_TRUE(has(s, "FIRST"));
    EXPECT_TRUE(has(s, "LAST1"));
    EXPECT_TRUE(has(s, "LAST2"));
    EXPECT_TRUE(has(s, "FOOTER"));
    EXPECT_EQ(beeps(), 3);
    EXPECT_EQ(screen(), before);
    // Help switches the hot keys off while it is up, as F1 beeps inside it, so they must be on
    // again afterwards.
    EXPECT_TRUE(DS_STATE.hotkeys);
}

TEST_F(Help, PagingThroughThreePages) {
    GL_CURPROMPT = 7;
    // Prompt 7 owns pages 13 to 15. Space goes to 14 and PgDn to 15, the next Space is refused,
    // PgUp returns to 14, F1 is refused and End leaves. The last Enter belongs to KB_GETKEY.
    keys("<F1><snap p0><Space><snap p1><PgDn><snap p2><Space><PgUp><snap back><F1><End><Enter>");
    EXPECT_EQ(run([] { KB_GETKEY(KEYSET{13}); }), 0);
    EXPECT_TRUE(has(snap("p0"), "PAGE 13"));
    EXPECT_TRUE(has(snap("p0"), "FIRST"));
    EXPECT_TRUE(has(snap("p0"), "MORE1"));
    EXPECT_TRUE(has(snap("p1"), "PAGE 14"));
    EXPECT_TRUE(has(snap("p1"), "LATER"));
    EXPECT_TRUE(has(snap("p2"), "PAGE 15"));
    EXPECT_TRUE(has(snap("p2"), "LAST1"));
    EXPECT_TRUE(has(snap("back"), "PAGE 14"));
    // Space on the last page and F1 inside help beep.
    EXPECT_EQ(beeps(), 2);
}

// While ER_MESSAGE waits, the current error is 23, and with prompt 5 that selects page 12 instead
// of page 11, the topic for error 23 in general. The error number must be back at 0 once the
// message is gone.
TEST_F(Help, F1OnAnErrorMessageShowsItsTopic) {
    GL_CURPROMPT = 5;
    keys("<F1><snap help><Esc><Enter>");
    EXPECT_EQ(run([] { ER_MESSAGE(2, 23); }), 0);
    EXPECT_TRUE(has(snap("help"), "PAGE 12"));
    EXPECT_EQ(GL_CURERROR, 0);
}

TEST_F(Help, WithoutTheFilesF1Beeps) {
    // HELP.DM is looked for when F1 is pressed, so removing it after the fixture has opened the
    // pages is enough. HPFILE.DM is held open from HP_OPENPAGES, which is why it is opened anew
    // below after its removal.
    std::filesystem::remove(dir() / "HELP.DM");
    keys("<F1><Enter>");
    const std::string before = screen();
    EXPECT_EQ(run([] { KB_GETKEY(KEYSET{13}); }), 0);
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(screen(), before);

    write("HELP.DM", help_bytes({{0, 0, 10, 1}}));
    std::filesystem::remove(dir() / "HPFILE.DM");
    HP_OPENPAGES();
    EXPECT_FALSE(HP_PAGESOPEN());
    keys("<F1><Enter>");
    EXPECT_EQ(run([] { KB_GETKEY(KEYSET{13}); }), 0);
    // The count runs on from the first half of the test: one beep there and one here.
    EXPECT_EQ(beeps(), 2);
}

TEST_F(Help, PagesAreReadWithinTheFile) {
    HpFile hp;
    // The script claims 200 characters but holds 85, and a row takes 80.
    hp.add(1, {text_record(0, 0, 0, std::string(85, 'y'), 200)});
    // The count claims 30 operations where eight were written. The seven with code 5 each beep, so
    // seven beeps show that none ran beyond the record.
    hp.add(2, {ops_record({op(5), op(5), op(5), op(5), op(5), op(5), op(5), op(12)}, 30)});
    hp.ix.push_back({3, 40, 60}); // past the end of the file
    write("HPFILE.DM", hp.bytes());
    HP_OPENPAGES();
    DS_CLEARSCREEN(7);
    HP_SHOWPAGE(1);
    EXPECT_EQ(row(0), std::string(80, 'y'));
    EXPECT_NE(row(1)[0], 'y') << "no more than 80 characters";
    HP_SHOWPAGE(2);
    EXPECT_EQ(beeps(), 7);
    const std::string before = screen();
    HP_SHOWPAGE(3);
    // Page numbers below 1 or above the 22 that one index record covers must draw nothing.
    HP_SHOWPAGE(0);
    HP_SHOWPAGE(-4);
    HP_SHOWPAGE(500);
    EXPECT_EQ(screen(), before);
}

} // namespace
