// The pick lists as the second-generation programs use them: gihost builds the
// requests of the form editor, the schema generator and the diagram schema
// chooser, and the real KAV and KAR run headless on the demo dictionary.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/driver/driver.h"

namespace {

using korv::test::Result;
using korv::test::RunSpec;

const char* kDemo = "data/demo/dictionary.txt";

// A screen dump as 25 rows of 80 code points and their attributes.
struct Screen {
    // Check valid() first: at, row and attr_at index without a test, and a short dump leaves fewer
    // rows here.
    std::vector<std::u32string> text;
    std::vector<std::string> attr;

    explicit Screen(const std::string& dump) {
        const std::vector<std::string> l = korv::test::text_lines(dump);
        for (std::size_t r = 0; r < 25 && r < l.size(); ++r)
            text.push_back(decode(l[r]));
        for (std::size_t r = 26; r < 51 && r < l.size(); ++r)
            attr.push_back(l[r]);
    }
    bool valid() const { return text.size() == 25 && attr.size() == 25; }
    char32_t at(int row, int col) const { return text[row][col]; }
    // A cell's attribute is two hex digits, so column 18 is characters 36 and 37.
    std::string attr_at(int row, int col) const { return attr[row].substr(2 * col, 2); }
    // The ASCII text of a row from col, count cells (other cells as '?').
    std::string row(int r, int col, int count) const {
        std::string s;
        for (int c = col; c < col + count; ++c) {
            const char32_t ch = text[r][c];
            s.push_back(ch < 128 ? static_cast<char>(ch) : '?');
        }
        return s;
    }

    // Turns UTF-8 into one element per character, so that an index is a screen column; the frame
    // characters take three bytes each. For E2 95 94 the value grows from 0xE2 & 0x0F = 2 to 0x95
    // and then 0x2554, the top left corner.
    static std::u32string decode(const std::string& s) {
        std::u32string out;
        for (std::size_t i = 0; i < s.size();) {
            const auto b = static_cast<unsigned char>(s[i]);
            int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
            for (int k = 1; k < n && i + k < s.size(); ++k)
                c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
            out.push_back(c);
            i += n;
        }
        return out;
    }
};

// steps is gihost's script and keys what is typed while it runs. An x answers a wait step; <snap
// name> keeps a screen dump under that name.
struct Steps {
    std::string steps;
    std::string keys;
    std::string home; // empty: the built data directory
    std::map<std::string, std::string> files;
};

Result run(const Steps& r) {
    RunSpec job;
    job.program = KORVELDIN_GIHOST;
    job.params = r.home.empty() ? korv::test::data_dir().string() : r.home;
    job.dictionary_file = kDemo;
    job.files = r.files;
    // Set after the caller's files are copied, so these steps win over a REQUEST.TXT among them.
    job.files["REQUEST.TXT"] = r.steps;
    job.keys = r.keys;
    return korv::test::run(job);
}

// One line for each run or runkey step, in order; a run gives the key and the caller's first two
// values.
std::vector<std::string> results(const Result& r) {
    return korv::test::text_lines(r.file("RESULT.TXT"));
}

// The form editor's schema list of field 1 (kinds 1, 2, 3, 5), rows 10 to 17.
const std::string kSchemaList = "new\nwindow 17 17 10 64\nstart 3 PDSNAMES\n"
                                "column PDSCNAME|1|2|8|1\n";

TEST(PickLists, SchemaListOpensAtItsRectangleAndTheScreenComesBackAfterClose) {
    // The first x ends the wait while the filled screen is up. The list snap comes before any key
    // reaches the list, so its bar is on the first entry; Down then moves it to ORDERS.
    const Result r = run({"fill\nwait\n" + kSchemaList + "run\nclose\nwait\ndispose\n",
                          "<snap before>x<snap list><Down><Enter><snap after>x"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(results(r), std::vector<std::string>{"13|ORDERS|"});
    const Screen list(r.dump("list"));
    ASSERT_TRUE(list.valid());
    EXPECT_EQ(list.at(10, 17), U'╔');
    EXPECT_EQ(list.at(10, 64), U'╗');
    EXPECT_EQ(list.at(17, 17), U'╚');
    EXPECT_EQ(list.at(17, 64), U'╝');
    EXPECT_EQ(list.at(13, 17), U'║');
    // Entry columns count from 1, so column 2 leaves one blank inside the frame and the name
    // starts at screen column 17 + 2 = 19.
    EXPECT_EQ(list.row(11, 18, 10), " LEDGER   ");
    EXPECT_EQ(list.row(12, 18, 10), " ORDERS   ");
    EXPECT_EQ(list.row(13, 18, 10), " STOCK    ");
    // The bar (attribute 3, a background of its own) on the first entry across the
    // window's inside, the rest and the frame in attribute 2.
    for (int col = 18; col <= 63; ++col)
        EXPECT_EQ(list.attr_at(11, col), "70") << col;
    // 17 is attribute 2 and 70 attribute 3, as gihost passes them to GI_SETHOME.
    EXPECT_EQ(list.attr_at(12, 20), "17");
    EXPECT_EQ(list.attr_at(11, 17), "17");
    // Nothing outside the rectangle changed.
    const Screen before(r.dump("before"));
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col)
            if (row < 10 || row > 17 || col < 17 || col > 64) {
                ASSERT_EQ(list.at(row, col), before.at(row, col)) << row << "," << col;
            }
    EXPECT_TRUE(korv::test::same_text(r.dump("before"), r.dump("after")));
}

TEST(PickLists, ARectangleWithItsTopBelowItsBottomStillListsAndIsPutBack) {
    // Bottom 20 and top 22 shrink to row 20 alone. No entry fits, yet Down still moves the current
    // entry, so Enter gives the second schema.
    const Result r = run({"fill\nwait\nnew\nwindow 20 17 22 64\nstart 3 PDSNAMES\n"
                          "column PDSCNAME|1|2|8|1\nrun\nclose\nwait\ndispose\n",
                          "<snap before>x<Down><Enter><snap after>x"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(results(r), std::vector<std::string>{"13|ORDERS|"});
    EXPECT_TRUE(korv::test::same_text(r.dump("before"), r.dump("after")));
}

TEST(PickLists, EscLeavesTheCallersValuesAlone) {
    // Down has moved to another entry, but finish writes just the key byte for Esc, so the values
    // set at the start come back with 27.
    const Result r =
        run({"values KEEP1 KEEP2\n" + kSchemaList + "run\nclose\ndispose\n", "<Down><Esc>"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(results(r), std::vector<std::string>{"27|KEEP1|KEEP2"});
}

TEST(PickLists, WithoutTheListProgramsTheKeyIsEsc) {
    // Row 22 names the program and the folder until a key, and is cleared then; the
    // rest of the screen stays as it was.
    korv::test::TempDir empty;
    // The home is an empty folder. The second x is the key that clears the message, the third ends
    // the wait after the close.
    const Result r =
        run({"fill\nvalues KEEP1 KEEP2\nwait\n" + kSchemaList + "run\nclose\nwait\ndispose\n",
             "<snap before>x<snap told>x<snap after>x", empty.path().string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(results(r), std::vector<std::string>{"27|KEEP1|KEEP2"});
    const std::string told =
        "List program KAR not found in " + empty.path().string() + " \u25C4\u2518";
    EXPECT_EQ(korv::test::screen_row(r.screen("told"), 22).substr(0, told.size()), told);
    for (int row = 0; row < 25; ++row)
        EXPECT_EQ(korv::test::screen_row(r.screen("after"), row),
                  row == 22 ? std::string(80, ' ')
                            : korv::test::screen_row(r.screen("before"), row))
            << row;
}

TEST(PickLists, ABlockWithABadWindowPointerEndsAsEscAndDrawsNothing) {
    // Zeroing bytes 0 to 3 wipes the window pointer before the run. read_request then refuses the
    // request, so no cell is saved or drawn and no key is read; the second x goes to the wait
    // step.
    const Result r = run({"fill\nvalues KEEP1 KEEP2\nwait\n" + kSchemaList +
                              "poke 0 0\npoke 1 0\npoke 2 0\npoke 3 0\nrun\nwait\n",
                          "<snap before>x<snap after>x"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(results(r), std::vector<std::string>{"27|KEEP1|KEEP2"});
    EXPECT_TRUE(korv::test::same_text(r.dump("before"), r.dump("after")));
}

TEST(PickLists, KarStartedWithAnAddressOutsideAnyBlockTouchesNothing) {
    // No tail at all: no prompt for one either.
    for (const char* tail : {"   18016        0", "x", "99999 0", ""}) {
        // KAR is started directly, without gihost and so without a request block. The first tail
        // is well formed but points at no block, x is no number, 99999 does not fit in 16 bits,
        // and the last tail is empty.
        RunSpec job;
        job.program = (korv::test::data_dir() / "KAR").string();
        job.params = tail;
        job.dictionary_file = kDemo;
        const Result r = korv::test::run(job);
        EXPECT_EQ(r.exit_code, 0) << tail << ": " << r.err;
        EXPECT_EQ(r.err, "") << tail;
    }
}

// The form editor's set list of field 2 (kinds 5, 6): two-line entries.
const std::string kSetList = "window 20 13 8 68\nstart 3 PDSETS\nkey PDSNAMES ORDERS 1\n"
                             "column PDSNAME|1|3|16|1\ncolumn {Member|1|26|7|0\n"
                             "column >PDRTO PDRNAME|1|36|16|0\ncolumn {Owner |2|26|7|0\n"
                             "column >PDRFROM PDRNAME|2|36|16|0\n";

TEST(PickLists, SetListShowsMemberAndOwnerAndEnterOrDownEnterPicksTheSet) {
    // One request serves both runs: new comes once, while the window, source, key and columns are
    // set again. Each run starts at the first entry, so Enter picks CUST-ORDER, and Down with
    // Enter picks NOTE-TEXT.
    const Result r = run({"new\n" + kSetList + "run\nclose\n" + kSetList + "run\nclose\ndispose\n",
                          "<snap list><Enter><Down><Enter>"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Just the PDSNAME column has flag 1, so the second value is empty.
    EXPECT_EQ(results(r), (std::vector<std::string>{"13|CUST-ORDER|", "13|NOTE-TEXT|"}));
    const Screen list(r.dump("list"));
    ASSERT_TRUE(list.valid());
    // Entry 1 on rows 9 and 10, entry 2 from row 11; entry columns count from
    // the frame's column 13.
    EXPECT_EQ(list.row(9, 16, 10), "CUST-ORDER");
    EXPECT_EQ(list.row(9, 39, 6), "Member");
    EXPECT_EQ(list.row(9, 49, 6), "ORDER ");
    EXPECT_EQ(list.row(10, 39, 6), "Owner ");
    EXPECT_EQ(list.row(10, 49, 9), "CUSTOMER ");
    EXPECT_EQ(list.row(11, 16, 9), "NOTE-TEXT");
}

// level_flag goes to the # column, which shows the entry's position; the PDEXTENS column keeps
// flag 0. Flagged columns become the values, in column order.
std::string element_list(const std::string& owner_key, const std::string& owner, int level_flag,
                         int name_flag) {
    return "window 20 13 8 66\nstart 3 PDGROUPS\nkey PDSNAMES ORDERS 1\nkey " + owner_key + " " +
           owner + " 1\ncolumn #|1|1|4|" + std::to_string(level_flag) +
           "\ncolumn <PDEXTENS *IDGLEVL PDXVALUE|1|12|5|0\ncolumn PDGNAME|1|21|30|" +
           std::to_string(name_flag) + "\n";
}

TEST(PickLists, ElementsOfARecordGiveThePositionAndTheName) {
    const std::string list = element_list("PDRECS", "CUSTOMER", 1, 1);
    const Result r = run({"new\n" + list + "run\nclose\ndispose\n", "<snap list><Down><Enter>"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Both flags are set, so value 1 is the position and value 2 the name.
    EXPECT_EQ(results(r), std::vector<std::string>{"13|2|CUST-NAME"});
    const Screen s(r.dump("list"));
    ASSERT_TRUE(s.valid());
    EXPECT_EQ(s.row(9, 14, 2), "1 ");
    EXPECT_EQ(s.row(9, 25, 2), "02");
    EXPECT_EQ(s.row(9, 34, 7), "CUST-NO");
    EXPECT_EQ(s.row(10, 34, 9), "CUST-NAME");
}

TEST(PickLists, ElementsOfASetAreThoseOfItsMemberRecord) {
    const std::string list = element_list("PDSETS", "CUST-ORDER", 0, 1);
    const Result r = run({"new\n" + list + "run\nclose\ndispose\n", "<Enter>"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // With the # column's flag 0 the name moves up to value 1: values are numbered by flagged
    // columns. The set list above shows ORDER as the member of CUST-ORDER, and ORDER-NO is the
    // first element listed.
    EXPECT_EQ(results(r), std::vector<std::string>{"13|ORDER-NO|"});
}

TEST(PickLists, KeyUsagesOfASetNameTheirElements) {
    // The >PDGK paths reach the element that a key usage stands for, as >PDRTO reaches the member
    // record in the set list.
    const std::string list =
        "window 20 13 8 66\nstart 3 PDSK\nkey PDSNAMES ORDERS 1\nkey PDSETS ORDER-ORDLINE 1\n"
        "column #|1|1|4|1\ncolumn >PDGK <PDEXTENS *IDGLEVL PDXVALUE|1|12|5|0\n"
        "column >PDGK PDGNAME|1|21|30|1\n";
    const Result r = run(
        {"new\n" + list + "run\nclose\n" + list + "run\nclose\ndispose\n", "<Enter><Down><Enter>"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(results(r), (std::vector<std::string>{"13|1|PROD-NO", "13|2|LINE-NO"}));
}

TEST(PickLists, AreasRecordsAndEmptyLists) {
    struct Case {
        std::string request, keys, want;
    };
    // Each case runs in a fresh gihost with the same window. End goes to the last entry, so those
    // names also fix where the list ends. The last case gives empty values because no values step
    // ran before it.
    const std::vector<Case> cases = {
        {"start 3 PDANAMES\ncolumn PDFNAME|1|2|30|1\n", "<End><Enter>", "13|STOCK-AREA|"},
        {"start 3 PDARES\nkey PDSNAMES ORDERS 1\ncolumn PDFNAME|1|2|30|1\n", "<Enter>",
         "13|CUST-AREA|"},
        {"start 3 PDRECS\nkey PDSNAMES ORDERS 1\ncolumn PDRNAME|1|2|30|1\n", "<End><Enter>",
         "13|SUPPLIER|"},
        // No such schema: an empty list, and Enter on it ends as Esc.
        {"start 3 PDRECS\nkey PDSNAMES NOSUCH 1\ncolumn PDRNAME|1|2|30|1\n", "<Enter>", "27||"},
    };
    for (const Case& c : cases) {
        const Result r =
            run({"new\nwindow 20 2 8 77\n" + c.request + "run\nclose\ndispose\n", c.keys});
        ASSERT_EQ(r.exit_code, 0) << c.request << r.err;
        EXPECT_EQ(results(r), std::vector<std::string>{c.want}) << c.request;
    }
}

TEST(PickLists, TheDictionaryIsTheSameAfterTheLists) {
    const Result r = run({"new\n" + kSetList + "run\nclose\ndispose\n", "<Down><Enter>"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    korv::test::TempDir t;
    std::string error;
    // The demo text is loaded into a second database and the two are compared as dumps of their
    // contents, not as files.
    ASSERT_TRUE(korv::test::load_dictionary(korv::test::read_file(korv::test::source_dir() / kDemo),
                                            t.path() / "fresh.db", error))
        << error;
    const std::string fresh = korv::test::dump_dictionary(t.path() / "fresh.db");
    // Two empty dumps would also compare equal.
    ASSERT_FALSE(fresh.empty());
    EXPECT_TRUE(korv::test::same_text(fresh, korv::test::dump_dictionary(r.dictionary())));
}

// The schema generator's file list: value 1 is the base name without ".CSF".
TEST(PickLists, FileListShowsEveryFileOfTheExtensionLongNamesToo) {
    const std::string list = "new\nwindow 18 17 13 61\nstart 1 CSF\n";
    // The extensions come in mixed case and must all match CSF. C.IDD has another extension, and
    // the file below SUB.CSF makes that name a folder.
    const Steps base{list + "run\nclose\n" + list + "run\nclose\ndispose\n",
                     "<snap list><Enter><Down><Enter>",
                     "",
                     {{"b.CSF", "x"},
                      {"a.csf", "x"},
                      {"a-much-longer-name.Csf", "x"},
                      {"C.IDD", "x"},
                      {"SUB.CSF/inside.txt", "a folder is not listed"}}};
    const Result r = run(base);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Names are sorted by character code after upper-casing: '-' (0x2D) comes before '.' (0x2E),
    // so the long name stands ahead of A.CSF.
    EXPECT_EQ(results(r), (std::vector<std::string>{"13|A-MUCH-LONGER-NAME|", "13|A|"}));
    const Screen s(r.dump("list"));
    ASSERT_TRUE(s.valid());
    EXPECT_EQ(s.row(14, 19, 22), "A-MUCH-LONGER-NAME.CSF");
    EXPECT_EQ(s.row(15, 19, 6), "A.CSF ");
    EXPECT_EQ(s.row(16, 19, 6), "B.CSF ");
    EXPECT_EQ(s.row(17, 19, 7), "       "); // not the folder SUB.CSF
}

// The diagram schema chooser's browsing list: one key per run, the bar moves.
TEST(PickLists, BrowsingMovesTheBarOneKeyPerRun) {
    // 180 is F2, which draws from the first entry; 200 is Down and 192 Up. Each runkey is a run of
    // its own, so the bar's place has to come from the request block. None of these is an ending
    // key, so the key byte comes back unchanged.
    const Result r = run({"new\nwindow 20 24 8 56\nstart 1 JEV\nrunkey 180\nwait\nrunkey 200\n"
                          "wait\nrunkey 200\nwait\nrunkey 192\nwait\ndispose\n",
                          "<snap b0>x<snap b1>x<snap b2>x<snap b3>x",
                          "",
                          {{"ONE.JEV", "x"}, {"TWO.JEV", "x"}, {"THREE.JEV", "x"}}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(results(r), (std::vector<std::string>{"180", "200", "200", "192"}));
    // ONE, THREE, TWO on rows 9, 10, 11: the bar on 9, 10, 11, then 10.
    const int bar[] = {9, 10, 11, 10};
    for (int i = 0; i < 4; ++i) {
        const Screen s(r.dump("b" + std::to_string(i)));
        ASSERT_TRUE(s.valid());
        EXPECT_EQ(s.row(9, 26, 7), "ONE.JEV");
        for (int row = 9; row <= 11; ++row)
            EXPECT_EQ(s.attr_at(row, 26), row == bar[i] ? "70" : "17") << i << " row " << row;
    }
}

// A list longer than its window: the bar reaches the window's last row inside and
// stays there while the list scrolls under it.
TEST(PickLists, TheBarStaysInsideTheWindowOfALongerList) {
    // Rows 9 to 11 show three of the five names. The x at the end answers the wait after the
    // close.
    const Result r = run({"new\nwindow 12 24 8 56\nstart 1 JEV\nrun\nclose\nwait\ndispose\n",
                          "<snap s0><Down><snap s1><Down><snap s2><Down><snap s3><End><snap s4>"
                          "<Enter>x",
                          "",
                          {{"ONE.JEV", "x"},
                           {"TWO.JEV", "x"},
                           {"THREE.JEV", "x"},
                           {"FOUR.JEV", "x"},
                           {"FIVE.JEV", "x"}}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Rows 9 to 11 inside the frame; the names in order, the bar's row, the first name.
    const struct {
        int bar;
        const char* first;
    } steps[] = {
        {9, "FIVE.JEV"}, {10, "FIVE.JEV"}, {11, "FIVE.JEV"}, {11, "FOUR.JEV"}, {11, "ONE.JEV "}};
    // Two Downs move only the bar; the third also moves the top to 1. End makes the current entry
    // 4 and the top 4 - 3 + 1 = 2, which is ONE.JEV in name order.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Screen s(r.dump("s" + std::to_string(i)));
        ASSERT_TRUE(s.valid());
        EXPECT_EQ(s.row(9, 26, 8), steps[i].first);
        const std::string plain = s.attr_at(8, 26); // the frame's colour
        // Row 12 is the bottom frame; taking it in shows that the bar does not run over the edge.
        for (int row = 9; row <= 12; ++row)
            EXPECT_EQ(s.attr_at(row, 26) != plain, row == steps[i].bar) << "row " << row;
    }
}

// Later runs find the window record open and keep the cells saved by the first.
TEST(PickLists, BrowsingSavesTheScreenOnceSoClosingPutsItBack) {
    // The first runkey saves the cells under the window; the other two, Down and PgDn, draw over
    // the list. If they saved again, close would put back the list instead of the filled pattern.
    const Result r = run({"fill\nwait\nnew\nwindow 20 24 8 56\nstart 1 JEV\nrunkey 180\n"
                          "runkey 200\nrunkey 201\nclose\nwait\ndispose\n",
                          "<snap before>x<snap after>x",
                          "",
                          {{"ONE.JEV", "x"}, {"TWO.JEV", "x"}}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(korv::test::same_text(r.dump("before"), r.dump("after")));
}

} // namespace
