// qantor on the demo: data/demo/ORDERS.LDS with the demo dictionary, as the
// README's main command runs it, headless through the test driver.
#include "tests/driver/driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using korv::test::RunSpec;

std::string demo_file() {
    return korv::test::read_file(korv::test::source_dir() / "data/demo/ORDERS.LDS");
}

std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\r\n";
    return s;
}

korv::test::Result run(const std::string& dictionary) {
    return korv::test::run(RunSpec{
        .program = "qantor",
        .params = korv::test::data_dir().string(),
        .dictionary = dictionary,
        .files = {{"ENTPIC.DM", "Y\r\nORDERS\r\nORDERS.LDS\r\n"}, {"ORDERS.LDS", demo_file()}}});
}

std::string demo_dictionary() {
    return korv::test::read_file(korv::test::source_dir() / "data/demo/dictionary.txt");
}

TEST(QantorDemo, DiagramMatchesTheDemoDictionary) {
    auto r = run(demo_dictionary());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(korv::test::same_text(demo_file(), r.file("ORDERS.LDS")));
    EXPECT_EQ(r.file("ORDERS.LDS"), demo_file());
    EXPECT_FALSE(r.has_file("ENTPIC.DM"));
}

TEST(QantorDemo, NewEntityAndRelationshipAreAdded) {
    // WAREHOUSE and STOCKS (WAREHOUSE to PRODUCT, M end group 3: mark "1").
    const std::string more = "\nrecord ENTITY E_WAREHOUSE\n"
                             "  ENREF \"    9\"\n"
                             "  ENNAME \"WAREHOUSE\"\n"
                             "  in ENTITIES D_ORDERS\n"
                             "  in ENTREFS\n"
                             "\nrecord RELSHIP R_STOCKS\n"
                             "  REREF \"    9\"\n"
                             "  RENAME \"STOCKS\"\n"
                             "  REXCLG \"\\x03\"\n"
                             "  REOPTION \"N\"\n"
                             "  in RELNAMES D_ORDERS\n"
                             "  in RELREFS\n"
                             "  in RELFROM E_WAREHOUSE\n"
                             "  in RELTO E_PRODUCT\n";
    auto r = run(demo_dictionary() + more);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // Worked out from the file: bounds minX 2000, minY 5000, maxX 6691 (SUPPLIER's
    // name line and its names cell), maxY 6337 (SUBSTITUTES' label and its cell).
    // Next history 16. WAREHOUSE: index 15 (H raised from 14), in the first cell
    // left of minX and below maxY: (2000 - 682, 6337 - 340). STOCKS: index 16,
    // history 17, type 4; its M-mark and name label in the names cells (2000, 6404)
    // and (2682, 6404); its link from WAREHOUSE's right edge to PRODUCT's left edge
    // on the line through the centres (1488, 6082) and (5170, 6085).
    const std::string want = crlf({
        "KORVELDIN demo: order processing",
        "GDF: LDA 3.0",
        "0,0,0,0",
        "0,0.0,0.0",
        "16",
        "/",
        "I 0,1,2000,6000,341,170,1,<OP MASTER>",
        "I 1,0,3000,6000,341,170,2,<ENTITY>",
        "I 2,0,4000,6000,341,170,3,<ENTITY>",
        "I 3,1,5000,6000,341,170,4,<OP MASTER>",
        "I 4,0,6000,6000,341,170,5,<ENTITY>",
        "I 5,0,2500,5000,341,170,6,<ENTITY>",
        "I 6,0,3500,5000,341,170,7,<ENTITY>",
        "I 7,2,0,1,341,170,8,<RELATIONSHIP>",
        "I 8,2,1,2,341,170,9,<RELATIONSHIP>",
        "I 9,2,3,2,341,170,10,<RELATIONSHIP>",
        "I 10,2,4,3,341,170,11,<RELATIONSHIP>",
        "I 11,6,1,5,341,170,12,<RELATIONSHIP (EXC D)>",
        "I 12,2,1,6,341,170,13,<RELATIONSHIP>",
        "I 13,6,0,5,341,170,14,<RELATIONSHIP (EXC D)>",
        "I 14,3,3,3,341,170,15,<OPT RELATIONSHIP>",
        "I 15,0,1318,5997,341,170,16,<ENTITY>",
        "I 16,4,15,3,341,170,17,<RELATIONSHIP (EXC M)>",
        "/",
        "L 0,7,0,1,3,2341,6085,3000,6085",
        "L 1,8,1,2,3,3341,6085,4000,6085",
        "L 2,9,3,2,3,5000,6085,4341,6085",
        "L 3,10,4,3,3,6000,6085,5341,6085",
        "L 4,11,1,5,3,3127,6000,2712,5170",
        "L 5,12,1,6,3,3212,6000,3627,5170",
        "L 6,13,0,5,3,2212,6000,2627,5170",
        "L 7,14,3,3,3,5341,6085,5000,6085",
        "L 8,16,15,3,3,1659,6082,5000,6085",
        "/",
        "N 0,2009,6085,0,-1,18,<CUSTOMER>,A",
        "N 1,3009,6085,1,-1,5,<ORDER>,A",
        "N 2,4009,6085,2,-1,5,<ORDER LINE>,A",
        "N 3,5009,6085,3,-1,18,<PRODUCT>,A",
        "N 4,6009,6085,4,-1,5,<SUPPLIER>,A",
        "N 5,2509,5085,5,-1,5,<INVOICE>,A",
        "N 6,3509,5085,6,-1,5,<DELIVERY>,A",
        "N 7,2610,6105,7,0,29,<PLACES>,C",
        "N 8,3610,6105,8,1,29,<CONTAINS>,C",
        "N 9,4610,6105,9,2,29,<ORDERED_AS>,C",
        "N 10,5610,6105,10,3,29,<SUPPLIES>,C",
        "N 11,2859,5605,11,4,103,<BILLED_BY>,C",
        "N 12,2732,5200,11,4,104,<1>,D",
        "N 13,3359,5605,12,5,29,<SHIPPED_BY>,C",
        "N 14,2359,5605,13,6,103,<PAYS>,C",
        "N 15,2647,5200,13,6,104,<1>,D",
        "N 16,5040,6270,14,7,48,<SUBSTITUTES>,C",
        "N 17,1327,6082,15,-1,5,<WAREHOUSE>,A",
        "N 18,2682,6404,16,8,62,<STOCKS>,C",
        "N 19,2000,6404,16,8,63,<1>,E",
        "N 20,2000,6600,-3,-1,-1,<Order processing - demo diagram>,$",
        "/",
        "*",
        "",
    });
    EXPECT_TRUE(korv::test::same_text(want, r.file("ORDERS.LDS")));
    EXPECT_EQ(r.file("ORDERS.LDS"), want);
}

} // namespace

namespace {

// A run on the dictionary that an earlier run left, with the task file given.
korv::test::Result run_on(const std::filesystem::path& dictionary, const std::string& diagram,
                          const std::string& ldsfile, const std::string& lds,
                          const std::string& keys = "") {
    return korv::test::run(RunSpec{
        .program = "qantor",
        .params = korv::test::data_dir().string(),
        .keys = keys,
        .files = {{"ENTPIC.DM", "Y\r\n" + diagram + "\r\n" + ldsfile + "\r\n"}, {ldsfile, lds}},
        .env = {{"KORVELDIN_DICTIONARY", dictionary.string()}}});
}

// ARCH.LDS, a copy of ORDERS.LDS, synchronised with diagram ARCHIVE on the demo.
korv::test::Result archive_run() {
    return korv::test::run(RunSpec{
        .program = "qantor",
        .params = korv::test::data_dir().string(),
        .dictionary = demo_dictionary(),
        .files = {{"ENTPIC.DM", "Y\r\nARCHIVE\r\nARCH.LDS\r\n"}, {"ARCH.LDS", demo_file()}}});
}

TEST(QantorDemo, ARunOutOfRoomLeavesTheDictionaryAsItWas) {
    // ARCH.LDS, a copy of ORDERS.LDS, synchronised with diagram ARCHIVE; then
    // diagram ORDERS with ARCH.LDS finds no room for its new items.
    auto first = archive_run();
    ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
    const std::string arch = first.file("ARCH.LDS");
    const std::string before = korv::test::dump_dictionary(first.dictionary());
    ASSERT_FALSE(before.empty());

    auto full = run_on(first.dictionary(), "ORDERS", "ARCH.LDS", arch, "<snap room><Enter>");
    ASSERT_EQ(full.exit_code, 0) << full.out << full.err;
    EXPECT_NE(full.screen("room").find("No room in the diagram"), std::string::npos)
        << full.screen("room");
    EXPECT_EQ(full.file("ARCH.LDS"), arch);
    EXPECT_TRUE(korv::test::same_text(before, korv::test::dump_dictionary(first.dictionary())));

    // The untouched ORDERS.LDS still ties by history: it stays as it is.
    auto again = run_on(first.dictionary(), "ORDERS", "ORDERS.LDS", demo_file());
    ASSERT_EQ(again.exit_code, 0) << again.out << again.err;
    EXPECT_TRUE(korv::test::same_text(demo_file(), again.file("ORDERS.LDS")));
}

TEST(QantorDemo, AStopAfterTheReconciliationLeavesTheDictionaryAsItWas) {
    // The same out-of-room run, ended by a key script that runs out at the prompt.
    auto first = archive_run();
    ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
    const std::string before = korv::test::dump_dictionary(first.dictionary());
    auto stopped = run_on(first.dictionary(), "ORDERS", "ARCH.LDS", first.file("ARCH.LDS"));
    EXPECT_EQ(stopped.exit_code, 3) << stopped.out << stopped.err;
    EXPECT_TRUE(korv::test::same_text(before, korv::test::dump_dictionary(first.dictionary())));
}

TEST(QantorDemo, ARunThatWritesLeavesTheDictionaryMatchingTheNewFile) {
    // ARCHIVE with ARCH.LDS writes the file; a second run on the written file
    // changes neither the file nor the dictionary.
    auto first = archive_run();
    ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
    const std::string arch = first.file("ARCH.LDS");
    const std::string before = korv::test::dump_dictionary(first.dictionary());
    auto second = run_on(first.dictionary(), "ARCHIVE", "ARCH.LDS", arch);
    ASSERT_EQ(second.exit_code, 0) << second.out << second.err;
    EXPECT_TRUE(korv::test::same_text(arch, second.file("ARCH.LDS")));
    EXPECT_TRUE(korv::test::same_text(before, korv::test::dump_dictionary(first.dictionary())));
}

} // namespace
