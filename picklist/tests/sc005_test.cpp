// SC005 and SC003: the 40 characters of each line format with its marks, the
// bar attribute by display mode, redraw and indicators, the paging keys, and the
// selection bar.
#include <gtest/gtest.h>
#include <string>

#include "base/DS000.h"
#include "picklist/GR000.h"
#include "picklist/SC003.h"
#include "picklist/SC005.h"
#include "picklist/tests/pick_fixture.h"

namespace {

using picktest::PickTest;
using picktest::ref;

class Panel : public PickTest {
  protected:
    static LISTLINE& line(int n) { return LISTPANEL.lines[static_cast<std::size_t>(n)]; }
    // Starts from an empty LISTLINE so that nothing of an earlier test step stays behind. A
    // reference of 0 gives an empty one, and marks must hold at least four characters.
    static LISTLINE& set(int n, std::uint8_t kind, int r, const std::string& name,
                         const std::string& marks = "    ") {
        LISTLINE& l = line(n);
        l = LISTLINE{};
        l.kind = kind;
        l.ref.assign(r ? ref(r) : "");
        l.name.assign(name);
        l.mark1 = marks[0];
        l.mark2 = marks[1];
        l.mark3 = marks[2];
        l.mark4 = marks[3];
        l.changed = true;
        return l;
    }
    static std::string fmt(int n) { return SC_FORMATLINE(n); }
    // Also cuts: a text longer than 40 characters would lose its end.
    static std::string pad(std::string s) {
        s.resize(40, ' ');
        return s;
    }
};

TEST_F(Panel, FormatA) {
    set(1, AC_RELATION, 12, "ORDER_LINE").ref2.assign("UN");
    // Five columns for the reference, a blank, two for the state, a blank, then the name from
    // column 9.
    EXPECT_EQ(fmt(1), pad("   12 UN ORDER_LINE"));
    set(2, AC_RELATION, 3, std::string(31, 'N'));
    // 9 + 31 = 40: the longest name fills the line exactly, so no padding is needed.
    EXPECT_EQ(fmt(2), "    3    " + std::string(31, 'N'));
    set(3, AC_ENTITY, 4, "CUSTOMER", "   O");
    EXPECT_EQ(fmt(3), pad("    4 O  CUSTOMER"));
    set(4, AC_DIAGRAM, 0, "SALES");
    EXPECT_EQ(fmt(4), pad("         SALES"));
    set(5, 0, 0, "");
    EXPECT_EQ(fmt(5), std::string(40, ' '));
}

TEST_F(Panel, FormatB) {
    set(1, AC_FIELD, 7, "ORDER_NO", "Kox ");
    // The marks do not appear in stored order: the third goes into the parentheses, ahead of the
    // second. The name starts in column 13.
    EXPECT_EQ(fmt(1), pad("    7 K (x)o ORDER_NO"));
    set(2, AC_ENTITYITEM, 8, std::string(26, 'a'), "    ");
    EXPECT_EQ(fmt(2), pad("    8        " + std::string(26, 'a')));
    set(3, AC_FIELD, 9, std::string(27, 'b'), "   M");
    // The name field has 26 columns. The 26 letters above fit whole, but of 27 only 25 are shown,
    // followed by the sign \x10. Mark 'M' puts \x11 in column 5 and \x10 in column 12, mark 'D'
    // only the latter.
    EXPECT_EQ(fmt(3), pad("    9\x11      \x10" + std::string(25, 'b') + "\x10"));
    set(4, AC_FIELD, 9, "X", "   D");
    EXPECT_EQ(fmt(4), pad("    9       \x10"
                          "X"));
}

TEST_F(Panel, FormatsCAndD) {
    set(1, AC_RELATIONSHIP, 5, "PLACES", "   Y");
    // A fourth mark of 'Y' turns 1:M into 1:1.
    EXPECT_EQ(fmt(1), pad("    5 1:1 PLACES"));
    set(2, AC_RELATIONSHIP, 6, "HOLDS", "    ");
    EXPECT_EQ(fmt(2), pad("    6 1:M HOLDS"));
    LISTPANEL.header().mode = SC_RELATIONSHIPS;
    const std::pair<char, const char*> sides[] = {{'D', " Detail CUSTOMER"},
                                                  {'M', " Master CUSTOMER"},
                                                  {'O', " Op Mas CUSTOMER"},
                                                  {'P', "        CUSTOMER"}};
    for (auto [mark, text] : sides) {
        set(16, AC_ENTITY, 1, "CUSTOMER", std::string("   ") + mark);
        // In relationship mode an entity shows its role in the first eight columns and no
        // reference number.
        EXPECT_EQ(fmt(16), pad(text)) << mark;
    }
    set(17, AC_ENTITY, 1, "CUSTOMER", "   O"); // an entity shown outside relationship mode
    LISTPANEL.header().mode = SC_ONELINE;
    EXPECT_EQ(fmt(17), pad("    1 O  CUSTOMER"));
}

TEST_F(Panel, SelectionMarks) {
    GR_INITLIST(0, 0);
    GR_INITLIST(1, 0);
    bool ok = false;
    GR_TOGGLE(0, plat::rtl::PStr<5>(ref(7)), ok);
    GR_TOGGLE(1, plat::rtl::PStr<5>(ref(8)), ok);
    set(1, AC_FIELD, 7, "A");
    set(2, AC_FIELD, 8, "B");
    // Fields show membership in both lists without any list being active: list 0 gives \x11 and
    // \x10, list 1 only \x10. The literal is split because a hex escape swallows every hex digit
    // after it, and A is one.
    EXPECT_EQ(fmt(1), pad("    7\x11      \x10"
                          "A"));
    EXPECT_EQ(fmt(2), pad("    8       \x10"
                          "B"));
    set(3, AC_RELATION, 7, "R");
    // Reference 7 is in list 0, but relations and relationships show it only once GR_SETLIST has
    // made that list the active one.
    EXPECT_EQ(fmt(3), pad("    7    R")); // lists not active
    GR_SETLIST(0);
    EXPECT_EQ(fmt(3), pad("    7\x11  \x10R"));
    set(4, AC_RELATIONSHIP, 7, "S");
    EXPECT_EQ(fmt(4), pad("    7\x11"
                          "1:M\x10"
                          "S"));
    GR_SETLIST(1);
    set(5, AC_RELATION, 8, "T");
    EXPECT_EQ(fmt(5), pad("    8   \x10"
                          "T"));
}

TEST_F(Panel, BarAttributeByMode) {
    for (int n = 1; n <= 30; ++n)
        set(n, AC_RELATION, n, "R" + std::to_string(n));
    LISTPANEL.barenabled = true;
    LISTPANEL.entry = 17;
    SC_REDRAW();
    // Line n stands on row 4 + (n - 1) % 15, so 17 gives 4 + 1 = 5.
    EXPECT_EQ(attr(5, 40), DS_ATTR[9]); // line 17: row 5, right column
    EXPECT_EQ(attr(5, 0), DS_ATTR[4]);
    EXPECT_EQ(text_at(5, 40, 10), "   17    R");
    EXPECT_EQ(text_at(18, 0, 10), "   15    R");

    LISTPANEL.header().mode = SC_RELATIONSHIPS;
    LISTPANEL.entry = 3;
    // SC_REDRAW has cleared the changed flags and a new mode does not raise them, so the lines are
    // drawn one by one.
    for (int n = 1; n <= 30; ++n)
        SC_DRAWLINE(static_cast<std::int16_t>(n));
    for (int r = 4; r <= 18; ++r)
        for (int c : {0, 40})
            EXPECT_EQ(attr(r, c), (r == 8 || r == 9) ? DS_ATTR[9] : DS_ATTR[4]) << r << "," << c;
    set(6, 0, 0, ""); // an empty line is drawn plain (the bar itself covers both rows)
    SC_DRAWLINE(6);
    EXPECT_EQ(attr(9, 0), DS_ATTR[4]);
    LISTPANEL.header().mode = SC_USAGES;
    for (int n = 1; n <= 30; ++n)
        SC_DRAWLINE(static_cast<std::int16_t>(n));
    EXPECT_EQ(attr(8, 0), DS_ATTR[4]);
}

TEST_F(Panel, RedrawOnlyChangedLinesThenTheIndicators) {
    set(1, AC_RELATION, 1, "ONE");
    SC_REDRAW();
    EXPECT_FALSE(line(1).changed);
    EXPECT_EQ(text_at(4, 0, 12), "    1    ONE");
    // Scribbles over the line behind the panel's back; whether the x's survive tells if the line
    // was drawn again.
    DS_WRITEAT(4, 0, 7, "xxxx");
    line(1).name.assign("CHANGED");
    SC_REDRAW(); // not marked: left alone
    EXPECT_EQ(text_at(4, 0, 4), "xxxx");
    EXPECT_EQ(row(3).substr(0, 12), "            ");
    LISTPANEL.morebefore = LISTPANEL.moreafter = true;
    // Finds the line by its reference and draws it although changed is false, then brings up both
    // indicators, in rows 3 and 19.
    SC_REDRAWENTRY(plat::rtl::PStr<31>("1"));
    EXPECT_EQ(text_at(4, 0, 16), "    1    CHANGED");
    EXPECT_NE(row(3).substr(0, 12), std::string(12, ' '));
    EXPECT_NE(row(19).substr(68, 12), std::string(12, ' '));
}

TEST_F(Panel, PageKeysFollowTheMoreFlags) {
    // Starts with both paging keys present, to show that SC_PAGEKEYS removes as well as adds them
    // and leaves other keys alone.
    KEYSET keys{13, KEY_PGUP, KEY_PGDN};
    SC_PAGEKEYS(0, keys);
    EXPECT_FALSE(keys.contains(KEY_PGUP));
    EXPECT_FALSE(keys.contains(KEY_PGDN));
    EXPECT_TRUE(keys.contains(13));
    LISTPANEL.moreafter = true;
    SC_PAGEKEYS(1, keys);
    EXPECT_TRUE(keys.contains(KEY_PGDN));
    EXPECT_FALSE(keys.contains(KEY_PGUP));
    LISTPANEL.morebefore2 = true;
    // PgDn disappears although moreafter is still set: with 2 the call goes by other flags than
    // with 1.
    SC_PAGEKEYS(2, keys);
    EXPECT_TRUE(keys.contains(KEY_PGUP));
    EXPECT_FALSE(keys.contains(KEY_PGDN));
}

TEST_F(Panel, SelectionBar) {
    for (int n = 1; n <= 5; ++n)
        set(n, AC_RELATION, n * 10, "R" + std::to_string(n));
    LISTPANEL.filled = 5;
    SC_REDRAW();
    plat::rtl::PStr<31> sel("kept");
    SC_MARKBAR('S', sel); // no current entry: nothing
    EXPECT_EQ(sel.str(), "kept");
    // A name that is not found still enables the bar but leaves entry at 0, so SC_MARKBAR goes on
    // doing nothing.
    SC_SELECTNAME(plat::rtl::PStr<31>("NONE"), 'Y');
    EXPECT_TRUE(LISTPANEL.barenabled);
    EXPECT_EQ(LISTPANEL.entry, 0);
    SC_MARKBAR('S', sel);
    EXPECT_EQ(sel.str(), "kept");

    SC_SELECTNAME(plat::rtl::PStr<31>("30"), 'Y'); // a reference
    EXPECT_EQ(LISTPANEL.entry, 3);
    // Entry 3 is on row 4 + 2 = 6, and in one-line mode the bar spans the 40 columns of its half.
    EXPECT_EQ(attr(6, 0), DS_ATTR[9]);
    EXPECT_EQ(attr(6, 39), DS_ATTR[9]);
    EXPECT_EQ(LISTPANEL.header().selection.str(), ref(30));
    SC_SELECTNAME(plat::rtl::PStr<31>("R4"), 'N');
    EXPECT_EQ(LISTPANEL.entry, 4);
    EXPECT_EQ(attr(6, 0), DS_ATTR[4]); // the old bar is taken off
    EXPECT_EQ(attr(7, 0), DS_ATTR[4]); // the new one is not drawn
    SC_MARKBAR('C', sel);
    EXPECT_EQ(sel.str(), "");

    // Relationship mode: entry c covers two full rows from row 2c + 2.
    LISTPANEL.header().mode = SC_RELATIONSHIPS;
    for (int n = 1; n <= 30; ++n)
        set(n, 0, 0, "");
    set(5, AC_RELATIONSHIP, 55, "THIRD");
    set(20, AC_ENTITY, 1, "FROM", "   M");
    // Counts entries here, not lines.
    LISTPANEL.filled = 3;
    SC_SELECTNAME(plat::rtl::PStr<31>("THIRD"), 'Y');
    EXPECT_EQ(LISTPANEL.entry, 3);
    for (int c = 0; c < 80; ++c) {
        EXPECT_EQ(attr(8, c), DS_ATTR[9]);
        EXPECT_EQ(attr(9, c), DS_ATTR[9]);
    }
    EXPECT_EQ(LISTPANEL.header().selection.str(), ref(55));
}

} // namespace
