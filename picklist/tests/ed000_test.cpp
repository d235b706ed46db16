// ED000: the field editor as a table of key scripts against the resulting
// value, cursor position, exit key, clipboard, beeps and messages, in insert and
// overwrite mode; and the reference editor.
#include <gtest/gtest.h>
#include <string>

#include "base/DS000.h"
#include "base/DS003.h"
#include "base/GL002.h"
#include "base/KB001.h"
#include "picklist/ED000.h"
#include "picklist/tests/pick_fixture.h"

namespace {

using picktest::PickTest;

// One row of the table: the state before the call, the keys, then what must come back. Rows are
// filled by position, so a row that sets a late member must also give the ones before it, and a
// new member belongs at the end.
struct EditCase {
    const char* what;
    std::string value;
    // Positions count cells from 1, and 0 asks for the cell after the value: "AB" with 0 starts in
    // cell 3, so one typed x ends in cell 4.
    int width, position;
    std::string keys;
    std::string result;
    int position_after;
    int key;
    int beeps = 0;
    int message = 0;             // the ERFILE message shown at <snap m>
    bool digits = false;         // the characters: digits only, else KB_TEXT
    std::string clipboard = "-"; // "-": not checked
    std::string clip_before = "";
    int esc = 0; // 1: Esc is an exit key, 2: Esc is a character
};

class FieldEditor : public PickTest {};

TEST_F(FieldEditor, Table) {
    const std::string v35(35, 'v');
    // Some results need working out. "  lead" returns 7 because the position still counts the two
    // blanks cut from the value. Position 9 in a field of 5 becomes 5, so x lands in cell 5 and
    // blanks fill cells 3 and 4. Pasting A1B2 into a digits field beeps for A and for B and leaves
    // 12.
    const EditCase cases[] = {
        {"a long value is cut even on Esc", v35, 30, 0, "<Esc>", std::string(30, 'v'), 30, 27, 0, 0,
         false, "-", "", 1},
        {"leading blanks go", "  lead", 10, 0, "<Enter>", "lead", 7, 13},
        {"trailing blanks go", "ab  ", 10, 1, "<Enter>", "ab", 1, 13},
        {"start after the value", "AB", 5, 0, "x<Enter>", "ABX", 4, 13},
        {"start in an empty field", "", 5, 0, "x<Enter>", "X", 2, 13},
        {"start on the last cell of a full one", "ABCDE", 5, 0, "x<Enter>", "ABCDX", 5, 13},
        {"a position beyond the width", "AB", 5, 9, "x<Enter>", "AB  X", 5, 13},
        {"width 0 is one cell", "AB", 0, 0, "<Enter>", "A", 1, 13},
        {"overwrite", "ABC", 10, 1, "xy<Enter>", "XYC", 3, 13},
        {"overwrite stays on the last cell", "AB", 3, 3, "xy<Enter>", "ABY", 3, 13},
        {"insert", "ABC", 10, 1, "<Ins>xy<Enter>", "XYABC", 3, 13},
        {"insert on the last cell", "AB", 3, 3, "<Ins>x<Enter>", "ABX", 3, 13},
        {"insert into a full field", "ABCDE", 5, 1, "<Ins>x<snap m><Enter><Enter>", "ABCDE", 1, 13,
         1, 3},
        {"backspace", "ABCD", 10, 3, "<BS><Enter>", "ACD", 2, 13},
        {"backspace at the start", "ABCD", 10, 1, "<BS><Enter>", "ABCD", 1, 13, 1},
        {"delete", "ABCD", 10, 2, "<Del><Enter>", "ACD", 2, 13},
        {"ctrl-backspace", "ABCD", 10, 3, "<C-BS><Enter>", "CD", 1, 13},
        {"ctrl-backspace at the start", "ABCD", 10, 1, "<C-BS><Enter>", "ABCD", 1, 13, 1},
        {"left and right at the ends", "AB", 3, 1, "<Left><Right><Right><Right><Enter>", "AB", 3,
         13, 2},
        {"ctrl-left", "ABC", 10, 3, "<C-Left>x<Enter>", "XBC", 2, 13},
        {"ctrl-right", "AB  ", 10, 1, "<C-Right>x<Enter>", "ABX", 4, 13},
        {"ctrl-right on a full field", "ABCDE", 5, 1, "<C-Right>x<Enter>", "ABCDX", 5, 13},
        {"ctrl-right on a blank field", "", 10, 4, "<C-Right><Enter>", "", 4, 13},
        {"copy keeps blanks before the cursor", "ABC", 30, 10, "<Alt-F10><Enter>", "ABC", 10, 13, 0,
         0, false, "ABC      "},
        {"paste types what the field takes", "", 10, 1, "<Alt-F9><Enter>", "12", 3, 13, 2, 0, true,
         "-", "A1B2"},
        {"paste into a full field in insert mode", "ABC", 3, 1,
         "<Ins><Alt-F9><snap m><Enter><Enter><Enter>", "ABC", 1, 13, 2, 3, false, "-", "XY"},
        {"Esc as a character", "AB", 5, 3, "<Esc><snap m><Enter><Enter>", "AB", 3, 13, 1, 1, false,
         "-", "", 2},
        {"a refused key beeps", "AB", 5, 3, "<F2><Enter>", "AB", 3, 13, 1},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The clipboard and the insert mode are global, so each row sets both and does not inherit
        // an <Ins> from the row before.
        ED_CLIPBOARD.assign(c.clip_before);
        KB_INSERTOFF();
        // Queued before the call, which reads keys until an exit key. Rows with a message carry an
        // extra Enter for each one, since the first Enter answers the message and does not leave
        // the field.
        keys(c.keys);
        const int beeps_before = beeps();
        plat::rtl::PStr<80> value(c.value);
        std::int16_t pos = static_cast<std::int16_t>(c.position);
        KEYCODE key = 0;
        // A set of the row's own, because Esc may be added to it below without changing KB_TEXT
        // for later rows.
        KEYSET chars = c.digits ? KB_DIGITS : KB_TEXT;
        KEYSET exits{KEY_ENTER};
        if (c.esc == 1) exits.insert(KEY_ESC);
        if (c.esc == 2) chars.insert(KEY_ESC);
        // The field sits at column 0 of row 23, the same row on which the message is looked for
        // below.
        ED_EDITFIELD(0, 23, static_cast<std::int16_t>(c.width), value, pos, key, chars, exits,
                     DS_ATTR[3]);
        EXPECT_EQ(value.str(), c.result);
        EXPECT_EQ(pos, c.position_after);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(beeps() - beeps_before, c.beeps);
        if (c.message != 0) {
            char want[8];
            // Message 3 gives "A03 ", the four characters compared from column 35.
            std::snprintf(want, sizeof want, "A%02d ", c.message);
            EXPECT_EQ(snap_line("m", 23).substr(35, 4), want);
        }
        if (c.clipboard != "-") {
            EXPECT_EQ(ED_CLIPBOARD.str(), c.clipboard);
        }
    }
}

TEST_F(FieldEditor, DrawsTheFieldAndLeavesTheCursorHidden) {
    // The snapshot is taken before x is read, so it shows the field as first drawn, with the value
    // unchanged.
    keys("<snap f>x<Esc>");
    plat::rtl::PStr<80> value("abc");
    std::int16_t pos = 0;
    KEYCODE key = 0;
    ED_EDITFIELD(10, 5, 6, value, pos, key, KB_TEXT, KEYSET{KEY_ESC}, 0x70);
    EXPECT_EQ(snap_line("f", 5).substr(10, 7), "abc    ");
    // Six cells from column 10 are columns 10 to 15, so 15 is the last with the field's attribute.
    EXPECT_EQ(snap_attr("f", 5, 15), 0x70);
    EXPECT_NE(snap_attr("f", 5, 16), 0x70); // six cells wide
    // Esc writes the value back as it came.
    EXPECT_EQ(text_at(5, 10, 6), "abc   ");
    EXPECT_EQ(value.str(), "abc");
    EXPECT_FALSE(DS_STATE.visible);
}

TEST_F(FieldEditor, ReferenceIsRightAligned) {
    plat::rtl::PStr<5> r("   12");
    std::int16_t pos = 0;
    KEYCODE key = 0;
    // The 3 lands behind the 12 and not on the last cell, so the blanks in front do not count as
    // text while editing; the result is padded to five again.
    keys("3<Enter>");
    ED_EDITREF(r, pos, key, KEYSET{KEY_ENTER}, 0x70);
    EXPECT_EQ(r.str(), "  123");
    keys("<C-BS><Enter>");
    // The call hands the cursor position back through pos, so it must be 0 again to start after
    // the value.
    pos = 0;
    ED_EDITREF(r, pos, key, KEYSET{KEY_ENTER}, 0x70);
    // An emptied reference stays empty and is not padded to five blanks.
    EXPECT_EQ(r.str(), "");
    keys("12345<Enter>");
    pos = 0;
    ED_EDITREF(r, pos, key, KEYSET{KEY_ENTER}, 0x70);
    EXPECT_EQ(r.str(), "12345");
}

} // namespace
