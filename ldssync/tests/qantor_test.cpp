// qantor run as a user meets it: headless through the test driver, in a fresh
// folder with ENTPIC.DM, an LDS file and a fixture dictionary; the tests read the
// rewritten diagram, the screen at the end and the dictionary afterwards.
#include "tests/driver/driver.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using korv::test::RunSpec;
using Lines = std::vector<std::string>;

std::string fixture(const std::string& name) {
    return korv::test::read_file(korv::test::source_dir() / "ldssync/tests/fixtures" / name);
}

// The lines of a CR LF text (each without its line end) and back.
Lines lines(const std::string& text) {
    Lines v;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        v.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return v;
}
std::string text(const Lines& v) {
    std::string s;
    for (const auto& l : v)
        s += l + "\r\n";
    return s;
}

const std::string kTask = "Y\r\nORDERS\r\nORDERS.LDS\r\n";

korv::test::Result run(const std::string& lds, const std::string& dictionary,
                       const std::string& task = kTask, const std::string& keys = "") {
    return korv::test::run(RunSpec{.program = "qantor",
                                   .params = korv::test::data_dir().string(),
                                   .keys = keys,
                                   .dictionary = dictionary,
                                   .files = {{"ENTPIC.DM", task}, {"ORDERS.LDS", lds}}});
}

// The items of one dictionary record of the dump, found by its name item; work
// and history items that the dump leaves out are 0.
std::map<std::string, std::string> record(const std::string& dump, const std::string& nameitem,
                                          const std::string& name) {
    std::map<std::string, std::string> items{
        {"ENWORK", "0"}, {"ENHISTRY", "0"}, {"REWORK", "0"}, {"REHISTRY", "0"}};
    std::size_t at = dump.find("  " + nameitem + " \"" + name + "\"\n");
    if (at == std::string::npos) return {};
    std::size_t begin = dump.rfind("\nrecord ", at), end = dump.find("\n\n", at);
    std::istringstream in(dump.substr(begin + 1, end - begin - 1));
    std::string l;
    while (std::getline(in, l)) {
        if (l.rfind("  ", 0) != 0) continue;
        std::size_t sp = l.find(' ', 2);
        items[l.substr(2, sp - 2)] = l.substr(sp + 1);
    }
    return items;
}

// Appends records to a dictionary fixture text.
std::string with(const std::string& dictionary, const std::string& more) {
    return dictionary + more;
}

const std::string kSupplier = "record ENTITY SUPPLIER\n"
                              "  ENREF \"    5\"\n"
                              "  ENNAME \"SUPPLIER\"\n"
                              "  ENOPMAS \"N\"\n"
                              "  in ENTITIES ORDERS\n"
                              "  in ENTREFS\n";
const std::string kSupplies = "record RELSHIP SUPPLIES\n"
                              "  REREF \"    4\"\n"
                              "  RENAME \"SUPPLIES\"\n"
                              "  REXCLG \"\\x30\"\n"
                              "  REOPTION \"N\"\n"
                              "  RESINGLE \"N\"\n"
                              "  in RELNAMES ORDERS\n"
                              "  in RELREFS\n"
                              "  in RELFROM SUPPLIER\n"
                              "  in RELTO PRODUCT\n";

// orders.lds after SUPPLIER and SUPPLIES (SUPPLIER -> PRODUCT, D end group 3) were
// added: SUPPLIER at index 7 with history 8 in the first cell left of minX 2000 and
// below maxY 4170; SUPPLIES at index 8 with history 9, linked from SUPPLIER's right
// edge to PRODUCT's left edge, its D-mark and name label in the first two names
// cells beyond maxY (columns of 682 from minX, row 1 at 4170 + 67).
Lines added_expected() {
    Lines e = lines(fixture("orders.lds"));
    e[4] = "8";
    e.insert(e.begin() + 13,
             {"I 7,0,1318,3830,341,170,8,<ENTITY>", "I 8,6,7,3,341,170,9,<RELATIONSHIP (EXC D)>"});
    e.insert(e.begin() + 19, "L 3,8,7,3,3,1659,3861,4000,3137");
    e[29] = "N 8,1327,3915,7,-1,5,<SUPPLIER>,A";
    e.insert(e.begin() + 30, {"N 9,2682,4237,8,3,103,<SUPPLIES>,C", "N 10,2000,4237,8,3,104,<1>,D",
                              "N 11,2000,5000,-3,-1,-1,<Orders diagram, drawn 2026>,$"});
    return e;
}

TEST(Qantor, MatchingDictionaryRewritesTheFileByteForByte) {
    const std::string lds = fixture("orders.lds");
    auto r = run(lds, fixture("orders.txt"));
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(korv::test::same_text(lds, r.file("ORDERS.LDS")));
    EXPECT_EQ(r.file("ORDERS.LDS"), lds);
    EXPECT_FALSE(r.has_file("ENTPIC.DM"));
    EXPECT_FALSE(r.has_file("ORDERS.$$$"));
    // The work items name the items; the history numbers stay.
    std::string dump = korv::test::dump_dictionary(r.dictionary());
    EXPECT_EQ(record(dump, "ENNAME", "CUSTOMER")["ENWORK"], "0");
    EXPECT_EQ(record(dump, "ENNAME", "PRODUCT")["ENWORK"], "3");
    EXPECT_EQ(record(dump, "ENNAME", "PRODUCT")["ENHISTRY"], "4");
    EXPECT_EQ(record(dump, "RENAME", "LISTED_ON")["REWORK"], "6");
    EXPECT_EQ(record(dump, "RENAME", "PLACES")["REWORK"], "4");
}

TEST(Qantor, ScreenShowsEveryStep) {
    auto r = run(fixture("orders.lds"), fixture("orders.txt"));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string s = r.screen("exit");
    for (const char* step : {"KORVELDIN  LDS diagram synchroniser",          // 244
                             "    Reading the diagram file",                 // 245
                             "    Matching the diagram with the dictionary", // 246
                             "    Adding new entities and relationships",    // 247
                             "    Placing new entities",                     // 248
                             "    Linking new relationships",                // 249
                             "    Writing the diagram file"})                // 250
        EXPECT_NE(s.find(step), std::string::npos) << step << "\n" << s;
}

TEST(Qantor, NewEntityAndRelationshipArePlacedAndLinked) {
    auto r = run(fixture("orders.lds"), with(fixture("orders.txt"), kSupplier + kSupplies));
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(korv::test::same_text(text(added_expected()), r.file("ORDERS.LDS")));
    std::string dump = korv::test::dump_dictionary(r.dictionary());
    auto supplier = record(dump, "ENNAME", "SUPPLIER");
    EXPECT_EQ(supplier["ENWORK"], "7");
    EXPECT_EQ(supplier["ENHISTRY"], "8");
    auto supplies = record(dump, "RENAME", "SUPPLIES");
    EXPECT_EQ(supplies["REWORK"], "-1"); // created in this run
    EXPECT_EQ(supplies["REHISTRY"], "9");

    // The next run finds everything tied: the file stays as it is.
    const std::string once = r.file("ORDERS.LDS");
    auto again = korv::test::run(RunSpec{.program = "qantor",
                                         .params = korv::test::data_dir().string(),
                                         .dictionary = dump,
                                         .files = {{"ENTPIC.DM", kTask}, {"ORDERS.LDS", once}}});
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_TRUE(korv::test::same_text(once, again.file("ORDERS.LDS")));
    EXPECT_EQ(
        record(korv::test::dump_dictionary(again.dictionary()), "RENAME", "SUPPLIES")["REWORK"],
        "8");
}

TEST(Qantor, HeaderCountBelowTheItemsStillFindsAFreeIndex) {
    Lines in = lines(fixture("orders.lds"));
    in[4] = "0";
    auto r = run(text(in), with(fixture("orders.txt"), kSupplier + kSupplies));
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(korv::test::same_text(text(added_expected()), r.file("ORDERS.LDS")));
}

TEST(Qantor, RenamedEntityKeepsItsBox) {
    std::string dict = fixture("orders.txt");
    dict.replace(dict.find("ENNAME \"CUSTOMER\""), 17, "ENNAME \"CLIENT_ACCOUNT\"");
    // PRODUCT becomes an operational master: the type follows, the name line keeps its style.
    std::size_t p = dict.find("ENOPMAS", dict.find("ENNAME \"PRODUCT\""));
    dict.replace(p, 11, "ENOPMAS \"Y\"");
    auto r = run(fixture("orders.lds"), dict);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    Lines e = lines(fixture("orders.lds"));
    e[9] = "I 3,1,4000,3000,341,170,4,<OP MASTER>";
    e[18] = "N 0,2009,4085,0,-1,5,<CLIENT ACCOUNT>,A";
    EXPECT_TRUE(korv::test::same_text(text(e), r.file("ORDERS.LDS")));
}

TEST(Qantor, DeletedEntityLosesItsBoxAndLinks) {
    // PRODUCT and its relationship LISTED_ON are gone from the dictionary.
    std::string dict = fixture("orders.txt");
    std::size_t a = dict.find("record ENTITY PRODUCT"), b = dict.find("record RELSHIP PLACES");
    dict.erase(a, b - a);
    a = dict.find("record RELSHIP LISTED_ON");
    dict.erase(a);
    auto r = run(fixture("orders.lds"), dict);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(korv::test::same_text(text({"KORVELDIN LDS diagram ORDERS",
                                            "Ver: LDA 3.0",
                                            "0,0,0,0",
                                            "0,0.0,0.0",
                                            "6",
                                            "/",
                                            "I 0,0,2000,4000,341,170,1,<ENTITY>",
                                            "I 1,1,3000,4000,341,170,2,<OP MASTER>",
                                            "I 2,0,3000,3000,341,170,3,<ENTITY>",
                                            "I 4,2,0,1,341,170,5,<RELATIONSHIP>",
                                            "I 5,3,1,2,341,170,6,<OPT RELATIONSHIP>",
                                            "/",
                                            "L 0,4,0,1,3,2341,4085,3000,4085",
                                            "L 1,5,1,2,3,3170,4000,3170,3170",
                                            "/",
                                            "N 0,2009,4085,0,-1,5,<CUSTOMER>,A",
                                            "N 1,3009,4085,1,-1,18,<ORDER>,A",
                                            "N 2,3009,3085,2,-1,5,<ORDER LINE>,A",
                                            "N 3,2500,4100,4,0,29,<PLACES>,C",
                                            "N 4,3200,3600,5,1,48,<HAS_LINES>,C",
                                            "N 5,2000,5000,-3,-1,-1,<Orders diagram, drawn 2026>,$",
                                            "/",
                                            "*",
                                            ""}),
                                      r.file("ORDERS.LDS")));
}

TEST(Qantor, CopiedBoxWithTheSameHistoryIsNotTiedTwice) {
    // A second CUSTOMER box with history 1: the first one keeps the record, the
    // copy finds CUSTOMER tied already and is dropped.
    Lines in = lines(fixture("orders.lds"));
    in[4] = "7";
    in.insert(in.begin() + 13, "I 7,0,5000,5000,341,170,1,<ENTITY>");
    in.insert(in.begin() + 28, "N 9,5009,5085,7,-1,5,<CUSTOMER>,A");
    auto r = run(text(in), fixture("orders.txt"));
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    Lines e = lines(fixture("orders.lds"));
    e[4] = "7";
    EXPECT_TRUE(korv::test::same_text(text(e), r.file("ORDERS.LDS")));
    EXPECT_EQ(record(korv::test::dump_dictionary(r.dictionary()), "ENNAME", "CUSTOMER")["ENWORK"],
              "0");
}

TEST(Qantor, BoxWithHistory0IsTiedOnlyByName) {
    // A hand-drawn WAREHOUSE box (history 0) beside the untied SUPPLIER, which
    // sorts first among the entities with ENHISTRY 0.
    const std::string dict = with(fixture("orders.txt"), kSupplier + "record ENTITY WAREHOUSE\n"
                                                                     "  ENREF \"    6\"\n"
                                                                     "  ENNAME \"WAREHOUSE\"\n"
                                                                     "  ENOPMAS \"N\"\n"
                                                                     "  in ENTITIES ORDERS\n"
                                                                     "  in ENTREFS\n");
    Lines in = lines(fixture("orders.lds"));
    in[4] = "7";
    in.insert(in.begin() + 13, "I 7,0,5000,3000,341,170,0,<ENTITY>");
    in.insert(in.begin() + 28, "N 9,5009,3085,7,-1,5,<WAREHOUSE>,A");
    auto r = run(text(in), dict);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string out = r.file("ORDERS.LDS");
    EXPECT_NE(out.find("I 7,0,5000,3000,341,170,0,<ENTITY>\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find(",7,-1,5,<WAREHOUSE>,A\r\n"), std::string::npos) << out;
    // SUPPLIER gets a box of its own at the next free index.
    EXPECT_NE(out.find("I 8,0,1318,3830,341,170,8,<ENTITY>\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find(",8,-1,5,<SUPPLIER>,A\r\n"), std::string::npos) << out;
    std::string dump = korv::test::dump_dictionary(r.dictionary());
    EXPECT_EQ(record(dump, "ENNAME", "WAREHOUSE")["ENWORK"], "7");
    EXPECT_EQ(record(dump, "ENNAME", "WAREHOUSE")["ENHISTRY"], "0");
    EXPECT_EQ(record(dump, "ENNAME", "SUPPLIER")["ENWORK"], "8");
}

TEST(Qantor, NameLinesTieByNameWithOrWithoutTheUnderscore) {
    // A box without history whose lines read "ORDER" and "LINE": ORDER_LINE first,
    // ORDERLINE when there is no ORDER_LINE.
    std::string dict = fixture("orders.txt");
    Lines in = lines(fixture("orders.lds"));
    in[8] = "I 2,0,3000,3000,341,170,0,<ENTITY>";
    in[20] = "N 2,3009,3085,2,-1,5,<ORDER>,A";
    in.insert(in.begin() + 21, "N 9,3009,3018,2,-1,6,<LINE>,B");
    dict.replace(dict.find("ENHISTRY 3"), 10, "ENHISTRY 0");
    auto r = run(text(in), dict);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    auto orderline = record(korv::test::dump_dictionary(r.dictionary()), "ENNAME", "ORDER_LINE");
    EXPECT_EQ(orderline["ENWORK"], "2");

    dict.replace(dict.find("ENNAME \"ORDER_LINE\""), 19, "ENNAME \"ORDERLINE\"");
    r = run(text(in), dict);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(record(korv::test::dump_dictionary(r.dictionary()), "ENNAME", "ORDERLINE")["ENWORK"],
              "2");
    EXPECT_NE(r.file("ORDERS.LDS").find("I 2,0,3000,3000,341,170,0,<ENTITY>\r\n"),
              std::string::npos);
}

// The STOCK diagram with its entity WAREHOUSE (ENWORK 2 from that diagram's
// last run), and STORES, a relationship of ORDERS from WAREHOUSE to PRODUCT.
const std::string kStockWarehouse = "record LDSDIAG STOCK\n"
                                    "  LDNAME \"STOCK\"\n"
                                    "  in LDSDIAGS\n"
                                    "record ENTITY WAREHOUSE\n"
                                    "  ENREF \"    6\"\n"
                                    "  ENNAME \"WAREHOUSE\"\n"
                                    "  ENOPMAS \"N\"\n"
                                    "  ENWORK 2\n"
                                    "  ENHISTRY 11\n"
                                    "  in ENTITIES STOCK\n"
                                    "  in ENTREFS\n";
std::string stores(const std::string& work_items) {
    return "record RELSHIP STORES\n"
           "  REREF \"    5\"\n"
           "  RENAME \"STORES\"\n"
           "  REXCLG \"\\x00\"\n"
           "  REOPTION \"N\"\n"
           "  RESINGLE \"N\"\n" +
           work_items +
           "  in RELNAMES ORDERS\n"
           "  in RELREFS\n"
           "  in RELFROM WAREHOUSE\n"
           "  in RELTO PRODUCT\n";
}

TEST(Qantor, RelationshipToAnotherDiagramsEntityGetsNoItem) {
    // STORES joins WAREHOUSE of the STOCK diagram (its ENWORK 2 from that diagram's
    // last run) to PRODUCT: index 2 here is ORDER_LINE's box, so no item is made.
    const std::string dict = with(fixture("orders.txt"), kStockWarehouse + stores(""));
    const std::string lds = fixture("orders.lds");
    auto r = run(lds, dict);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(korv::test::same_text(lds, r.file("ORDERS.LDS")));
    auto stores = record(korv::test::dump_dictionary(r.dictionary()), "RENAME", "STORES");
    EXPECT_EQ(stores["REHISTRY"], "0");
    EXPECT_EQ(stores["REWORK"], "-1");
}

TEST(Qantor, RelationshipLeftWithoutAnItemIsUntied) {
    // STORES once had an item here (history 9) and now joins WAREHOUSE of the STOCK
    // diagram: it gets no item, and its old number must not stay, for the new
    // SUPPLIES gets 9 and STORES sorts before it.
    const std::string dict = with(fixture("orders.txt"), kSupplier + kSupplies + kStockWarehouse +
                                                             stores("  REWORK 4\n  REHISTRY 9\n"));
    auto r = run(fixture("orders.lds"), dict);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(korv::test::same_text(text(added_expected()), r.file("ORDERS.LDS")));
    std::string dump = korv::test::dump_dictionary(r.dictionary());
    EXPECT_EQ(record(dump, "RENAME", "STORES")["REHISTRY"], "0");
    EXPECT_EQ(record(dump, "RENAME", "SUPPLIES")["REHISTRY"], "9");

    // The next run ties SUPPLIES's box to SUPPLIES again: the file stays as it is.
    const std::string once = r.file("ORDERS.LDS");
    auto again = korv::test::run(RunSpec{.program = "qantor",
                                         .params = korv::test::data_dir().string(),
                                         .dictionary = dump,
                                         .files = {{"ENTPIC.DM", kTask}, {"ORDERS.LDS", once}}});
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_TRUE(korv::test::same_text(once, again.file("ORDERS.LDS")));
    dump = korv::test::dump_dictionary(again.dictionary());
    EXPECT_EQ(record(dump, "RENAME", "SUPPLIES")["REWORK"], "8");
    EXPECT_EQ(record(dump, "RENAME", "STORES")["REWORK"], "-1");
}

TEST(Qantor, StopLineDeletesTheTaskAndChangesNothing) {
    const std::string lds = fixture("orders.lds");
    auto r = run(lds, with(fixture("orders.txt"), kSupplier), "N\r\nORDERS\r\nORDERS.LDS\r\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_FALSE(r.has_file("ENTPIC.DM"));
    EXPECT_EQ(r.file("ORDERS.LDS"), lds);
    std::string dump = korv::test::dump_dictionary(r.dictionary());
    EXPECT_EQ(record(dump, "ENNAME", "SUPPLIER")["ENHISTRY"], "0");
    EXPECT_EQ(record(dump, "ENNAME", "PRODUCT")["ENWORK"], "0");

    // "NO" stops too; "n" runs.
    r = run(lds, fixture("orders.txt"), "NO\r\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_FALSE(r.has_file("ENTPIC.DM"));
    r = run(lds, with(fixture("orders.txt"), kSupplier), "n\r\nORDERS\r\nORDERS.LDS\r\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.file("ORDERS.LDS").find("<SUPPLIER>"), std::string::npos);
}

TEST(Qantor, TaskLinesAreCutTo31Characters) {
    std::string dict = fixture("orders.txt");
    const std::string longname = "ORDERS_AND_DELIVERIES_DIAGRAM_1"; // 31
    dict.replace(dict.find("LDNAME \"ORDERS\""), 15, "LDNAME \"" + longname + "\"");
    auto r = run(fixture("orders.lds"), dict, "Y\r\n" + longname + "XYZ\r\nORDERS.LDS\r\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.file("ORDERS.LDS"), fixture("orders.lds"));
}

TEST(Qantor, OutOfRoomShowsPrompt226AndLeavesTheFile) {
    // The only box starts at x 500: no column left of it for SUPPLIER.
    const std::string lds = text({"KORVELDIN LDS diagram ORDERS", "Ver: LDA 3.0", "0,0,0,0",
                                  "0,0.0,0.0", "0", "/", "I 0,0,500,1000,341,170,1,<ENTITY>", "/",
                                  "/", "N 0,509,1085,0,-1,5,<CUSTOMER>,A", "/", "*", ""});
    auto r = run(lds, with(fixture("orders.txt"), kSupplier), kTask, "<Enter>");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.file("ORDERS.LDS"), lds);
    EXPECT_FALSE(r.has_file("ENTPIC.DM"));
    const std::string s = r.screen("exit");
    EXPECT_NE(s.find("No room in the diagram for the new items."), std::string::npos) << s;
    EXPECT_NE(s.find("Press Enter or Esc"), std::string::npos) << s;
    // The file stays as it was, and so do the work and history items: what the
    // merge wrote (new history numbers for ORDER, ORDER_LINE, PRODUCT and
    // SUPPLIER, ENWORK -1 for all) is put back.
    const std::string was = korv::test::fixture_dump(with(fixture("orders.txt"), kSupplier)),
                      now = korv::test::dump_dictionary(r.dictionary());
    ASSERT_FALSE(was.empty());
    for (const char* name : {"CUSTOMER", "ORDER", "ORDER_LINE", "PRODUCT", "SUPPLIER"})
        EXPECT_EQ(record(now, "ENNAME", name), record(was, "ENNAME", name)) << name;
    for (const char* name : {"PLACES", "HAS_LINES", "LISTED_ON"})
        EXPECT_EQ(record(now, "RENAME", name), record(was, "RENAME", name)) << name;
    // F1 shows the prompt's help; other keys are refused with a beep; Esc ends too.
    r = run(lds, with(fixture("orders.txt"), kSupplier), kTask, "<F1><snap help><Esc><Enter>");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.screen("help").find("No room in the diagram"), std::string::npos)
        << r.screen("help");
    EXPECT_NE(r.screen("help").find("graphics editor, then start the synchroniser again."),
              std::string::npos);
    r = run(lds, with(fixture("orders.txt"), kSupplier), kTask, "x<Esc>");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.beeps().size(), 1u);
    EXPECT_EQ(r.file("ORDERS.LDS"), lds);
}

TEST(Qantor, MalformedFileEndsWithTheBannerAndItsCode) {
    Lines in = lines(fixture("orders.lds"));
    in[18] = "N 0,2009,4085,4096,-1,5,<CUSTOMER>,A";
    auto r = run(text(in), fixture("orders.txt"), kTask, "<Enter>");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("Error code    : 9"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Description   : LDS file is malformed"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Error Code3009, Status 0"), std::string::npos) << r.err;
    EXPECT_EQ(r.file("ORDERS.LDS"), text(in)); // never written
}

TEST(Qantor, FailedWriteLeavesTheDiagramAsItWas) {
    // A diagram of some 2.7 MB (32000 free labels of 50 characters) and a file-size
    // limit of 2 MB (4096 blocks of 512 bytes) for the program: the write fails part
    // way (code 11); the user's file is untouched and no temporary file is left.
    Lines in = lines(fixture("orders.lds"));
    Lines notes;
    for (int i = 0; i < 32000; ++i) {
        std::string note = "Note " + std::to_string(i);
        note.resize(50, '.');
        notes.push_back("N " + std::to_string(9 + i) + ",2000,5000,-3,-1,-1,<" + note + ">,$");
    }
    in.insert(in.end() - 3, notes.begin(), notes.end());
    const std::string lds = text(in);
    auto r = korv::test::run(RunSpec{
        .program = "/bin/sh",
        .args = {"-c", "trap '' XFSZ; ulimit -f 4096; exec \"$0\" \"$1\"",
                 (korv::test::bin_dir() / "qantor").string(), korv::test::data_dir().string()},
        .keys = "<Enter>",
        .dictionary = fixture("orders.txt"),
        .files = {{"ENTPIC.DM", kTask}, {"ORDERS.LDS", lds}}});
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_NE(r.out.find("Error while writing LDS file."), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Error Code3011"), std::string::npos) << r.err;
    EXPECT_TRUE(r.file("ORDERS.LDS") == lds);
    EXPECT_FALSE(r.has_file("ORDERS.$$$"));
}

TEST(Qantor, MissingFiles) {
    // No LDS file: fatal 4.
    auto r = korv::test::run(RunSpec{.program = "qantor",
                                     .params = korv::test::data_dir().string(),
                                     .keys = "<Enter>",
                                     .dictionary = fixture("orders.txt"),
                                     .files = {{"ENTPIC.DM", kTask}}});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("Error reading LDS file"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Error Code3004"), std::string::npos) << r.err;
    // No task file: the file layer's report, no banner.
    r = korv::test::run(RunSpec{.program = "qantor",
                                .params = korv::test::data_dir().string(),
                                .dictionary = fixture("orders.txt"),
                                .files = {{"ORDERS.LDS", fixture("orders.lds")}}});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("ENTPIC.DM"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("FATAL"), std::string::npos) << r.out;
    // A diagram the dictionary does not hold: the status check.
    r = run(fixture("orders.lds"), fixture("orders.txt"), "Y\r\nNOSUCH\r\nORDERS.LDS\r\n",
            "<Enter>");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Error Code3005, Status 255"), std::string::npos) << r.err;
}

// A data directory of its own in the work folder, with another LDS.GDF.
korv::test::Result run_with_gdf(const std::string* gdf, const std::string& lds) {
    std::map<std::string, std::string> files{{"ENTPIC.DM", kTask}, {"ORDERS.LDS", lds}};
    for (const char* f : {"ERFILE.DM", "MSFILE.DM", "HELP.DM", "HPFILE.DM", "PARAMS.DAT"})
        files[std::string("DATA/") + f] = korv::test::read_file(korv::test::data_dir() / f);
    if (gdf) files["DATA/LDS.GDF"] = *gdf;
    return korv::test::run(RunSpec{.program = "qantor",
                                   .params = "DATA",
                                   .keys = "<Enter>",
                                   .dictionary = fixture("orders.txt"),
                                   .files = files});
}

TEST(Qantor, EditorConfiguration) {
    // The first line "VER LD" with A or C counts: B is passed over, C gives 189.
    Lines in = lines(fixture("orders.lds"));
    in[1] = "Ver: LDC 4.0";
    const std::string gdf = "VER LDB 2.0\r\nVER LDC 4.0\r\nVER LDA 3.0\r\n";
    auto r = run_with_gdf(&gdf, text(in));
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.file("ORDERS.LDS").find("I 0,0,2000,4000,341,189,1,<ENTITY>\r\n"),
              std::string::npos);
    // The diagram of another version: fatal 200.
    r = run_with_gdf(&gdf, fixture("orders.lds"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Error Code3200"), std::string::npos) << r.err;
    // No qualifying line, an empty file, no file.
    for (const std::string bad : {"VER LDB 2.0\r\nver lda\r\n", ""}) {
        r = run_with_gdf(&bad, fixture("orders.lds"));
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.out.find("Cannot continue - Version number mismatch."), std::string::npos)
            << r.out;
        EXPECT_NE(r.err.find("Error Code3105"), std::string::npos) << r.err;
    }
    r = run_with_gdf(nullptr, fixture("orders.lds"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Error Code3104"), std::string::npos) << r.err;
}

} // namespace
