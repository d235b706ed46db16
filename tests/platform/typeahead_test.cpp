// Keys typed ahead, headless: one burst typed while the menu starts kefu, which
// starts KAR, reaches each program in turn, in order, and the rest comes back to
// the menu when kefu ends.
#include "tests/driver/driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using korv::test::Result;
using korv::test::RunSpec;

bool built(const std::string& program) {
    return fs::exists(korv::test::bin_dir() / program);
}

std::string demo_dictionary() {
    return korv::test::read_file(korv::test::source_dir() / "data" / "demo" / "dictionary.txt");
}

Result run_menu(const std::string& keys) {
    return korv::test::run(
        RunSpec{.program = "korveldin", .keys = keys, .dictionary = demo_dictionary()});
}

TEST(Typeahead, TwentySixLettersReachKefusSchemaField) {
    if (!built("kefu")) GTEST_SKIP() << "kefu is not built";
    Result r = run_menu("<typeahead>3<Enter><Enter>ABCDEFGHIJKLMNOPQRSTUVWXYZ<wait><snap field>");
    EXPECT_EQ(korv::test::trimmed_row(r.screen("field"), 4),
              "    Schema .......... ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

TEST(Typeahead, ABurstReachesKefuThePickListAndTheMenuInTurn) {
    if (!built("kefu")) GTEST_SKIP() << "kefu is not built";
    // For the menu: task 3 and its two questions; for KAR: the second schema;
    // for kefu: the preparer's name typed anew and stored, then Esc; for the menu: Esc.
    Result r = run_menu("<typeahead>3<Enter><Enter><F2><Down><Enter><Tab>"
                        "<BS><BS><BS><BS><BS><BS><BS><BS>A. JONES<F9><Esc><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const korv::test::DumpChange change = korv::test::dump_changes(
        korv::test::fixture_dump(demo_dictionary()), korv::test::dump_dictionary(r.dictionary()));
    EXPECT_NE(change.added.find("PDXTYPE \"IDSUSER\"\n  PDXVALUE \"A. JONES\""), std::string::npos)
        << change.added;
    EXPECT_NE(change.removed.find("PDXVALUE \"J. SMITH\""), std::string::npos)
        << "the name replaced is ORDERS's: " << change.removed;
}

} // namespace
