// kefu run headless on the demo dictionary, one shipped form per object kind: the
// screen-1 look-ups and their messages, extension values and descriptions, stepping
// between sets, deleting, inserting and moving elements and key usages, the BLOB
// share-back, area links and the pick lists through KAR. Every run compares the
// dictionary before and after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/driver/driver.h"

namespace {

namespace fs = std::filesystem;
using korv::test::Result;
using korv::test::RunSpec;
using korv::test::trimmed_row;

using Change = korv::test::DumpChange;

std::vector<std::string> blocks(const std::string& dump) {
    return korv::test::dump_blocks(dump);
}

std::string demo() {
    return korv::test::read_file(korv::test::source_dir() / "data" / "demo" / "dictionary.txt");
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The database key the dump gives the first record of type whose item holds value.
std::string key_of(const std::string& dump, const std::string& type, const std::string& item,
                   const std::string& value) {
    // A block begins with "record TYPE KEY", so the key starts at the length of the type plus 8:
    // position 13 for PDSET. The item is matched with its closing quote and newline, so looking
    // for ORDER cannot stop at ORDERS.
    for (const std::string& b : blocks(dump))
        if (b.rfind("record " + type + " ", 0) == 0 &&
            has(b, "\n  " + item + " \"" + value + "\"\n"))
            return b.substr(type.size() + 8, b.find('\n') - type.size() - 8);
    // The mark goes on to members as an owner key and finds nothing there. An empty list therefore
    // says something only when the same key is known to find members elsewhere, as in the area
    // tests.
    return "?";
}

// The item of each member of SET under the owner with that key, in set order ("in SET
// OWNER at N" lines of the dump).
std::vector<std::string> members(const std::string& dump, const std::string& set,
                                 const std::string& owner, const std::string& item) {
    std::vector<std::pair<int, std::string>> found;
    // The text " at " closes the owner key, so a key that is only the beginning of a longer one
    // does not match.
    const std::string in = "\n  in " + set + " " + owner + " at ";
    for (const std::string& b : blocks(dump)) {
        std::size_t at = b.find(in);
        if (at == std::string::npos) continue;
        std::size_t v = b.find("\n  " + item + " \"");
        // A member without the item is kept as "?", so it still counts and holds its place. The
        // value starts item.size() + 5 characters after the find: newline, two blanks, the item, a
        // blank and the quote.
        std::string name = v == std::string::npos
                               ? "?"
                               : b.substr(v + item.size() + 5,
                                          b.find('"', v + item.size() + 5) - (v + item.size() + 5));
        // The conversion stops at the first character that is no digit, so the rest of the block
        // may follow the position.
        found.emplace_back(std::stoi(b.substr(at + in.size())), name);
    }
    // The dump need not list members in set order. The pairs sort by position as a number, so 10
    // comes after 9.
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (const auto& f : found)
        names.push_back(f.second);
    return names;
}

// The element names of a record, in order.
std::string elements(const std::string& dump, const std::string& record) {
    std::vector<std::string> v =
        members(dump, "PDGROUPS", key_of(dump, "PDRECORD", "PDRNAME", record), "PDGNAME");
    std::string s;
    // The comma goes in front of a name once there is text, so a record without elements gives an
    // empty string.
    for (const auto& n : v)
        s += (s.empty() ? "" : ",") + n;
    return s;
}

// Everything a test looks at after a run. The two dumps let it compare whole sets, and change
// holds just the differences, which suits checks that something was or was not stored.
struct KefuRun {
    Result result;
    std::string before, after;
    Change change;
};

// kefu KIND FORM on the data directory with the keys; Esc on screen 1 ends it. A
// form of pdeditor/tests/fixtures runs from a copy of the data directory, home/.
KefuRun run_kefu(const std::string& kind, const std::string& form, const std::string& keys,
                 const std::string& dictionary = demo()) {
    const fs::path fixture =
        korv::test::source_dir() / "pdeditor" / "tests" / "fixtures" / (form + ".fdf");
    // Declared outside the if because home then names a directory of this object; it has to live
    // until the run is over.
    std::optional<korv::test::DataCopy> copy;
    std::string home = korv::test::data_dir().string();
    // Forms such as KEFUELEM or KEFUREC exist as fixtures and need the copy; shipped ones such as
    // PDELEM are read from the data directory itself.
    if (fs::exists(fixture)) {
        copy.emplace(
            std::initializer_list<const char*>{},
            std::map<std::string, std::string>{{form + ".fdf", korv::test::read_file(fixture)}});
        home = copy->path();
    }
    // The object kind has to be the second word of the parameter line, after the home directory
    // and before the form.
    RunSpec job{.program = "kefu",
                .params = home + " " + kind + " " + form,
                .keys = keys,
                .dictionary = dictionary};
    KefuRun r;
    // This dump is made from the same dictionary text the run starts with, so every difference
    // comes from the run.
    r.before = korv::test::fixture_dump(dictionary);
    r.result = korv::test::run(job);
    r.after = korv::test::dump_dictionary(r.result.dictionary());
    r.change = korv::test::dump_changes(r.before, r.after);
    return r;
}

// dictdump --check's summary of a run's dictionary.
std::string check_report(const KefuRun& r) {
    // The report goes into the run's own directory, so two runs in one test do not overwrite each
    // other's.
    const std::string out = r.result.dir.string() + "/check.txt";
    const std::string cmd = (korv::test::bin_dir() / "dictdump").string() + " --check " +
                            r.result.dictionary().string() + " > " + out;
    std::system(cmd.c_str());
    return korv::test::read_file(out);
}

} // namespace

TEST(Kefu, SchemaOptionsAreStoredAndTheSchemaComesBack) {
    // C-BS empties a field before the new value is typed, F9 stores screen 2 and leads back to
    // screen 1, and Esc there ends the program. Each snap keeps the screen under a name for the
    // checks.
    KefuRun r = run_kefu("1", "PDSCHEMA",
                         "<snap one>ORDERS<Enter><snap two><C-BS>NH<Tab><C-BS>A. JONES<F9>"
                         "<snap back><Esc>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    EXPECT_EQ(trimmed_row(r.result.screen("two"), 2).substr(0, 28), "    Schema .......... ORDERS");
    EXPECT_TRUE(has(r.change.added, "PDXTYPE \"IDSVER\"\n  PDXVALUE \"NH\"")) << r.change.added;
    EXPECT_TRUE(has(r.change.added, "PDXTYPE \"IDSUSER\"\n  PDXVALUE \"A. JONES\""))
        << r.change.added;
    // The schema typed is also kept as a system default. That is why screen 1 shows it again at
    // the end, and why a later run on the same dictionary starts with filled fields.
    EXPECT_TRUE(has(r.change.added, "SYSKEY \"KSSCH\"\n  SYSVAL \"ORDERS\"")) << r.change.added;
    // The date is a constant, so the test depends on the driver running the program with a fixed
    // clock.
    EXPECT_TRUE(has(r.change.added, "PDSCDATE \"01/15/2026\"")) << r.change.added;
    EXPECT_EQ(trimmed_row(r.result.screen("back"), 4), "    Schema .......... ORDERS");
}

// Each look-up refusal on row 22, and the dictionary untouched but for the screen-1
// defaults.
TEST(Kefu, LookUpsRefuseWithTheirMessages) {
    // The keys lead up to the refusal and no further; the loop adds the snap and the way out. The
    // first letter of the message tells the two kinds apart: B for the editor's own, a blank for
    // those of the message file.
    struct Case {
        const char *kind, *form, *keys, *message;
    };
    const std::string e = "<Enter>";
    // In a record or set field a number is looked up by itself, so 9 is found in another schema
    // while 999 is not found at all; a name is refused as not being on the schema. In an element
    // or key field a number is a position: CUSTOMER has ten elements and ORDER-ORDLINE two key
    // parts, so 11 and 3 are each one past the end. When inserting, a number is refused, as the
    // new item needs a name.
    const Case cases[] = {
        {"1", "PDSCHEMA", "NOSUCH<Enter>", "B 131 No such Schema"},
        {"2", "PDAREA", "<Enter>NOSUCH<Enter>", "B 140 No such File/Area"},
        {"2", "PDAREA", "ORDERS<Enter>STOCK-AREA<Enter>",
         "B 139 File/Area does not exist on Schema"},
        {"3", "PDRECORD", "ORDERS<Enter>999<Enter>", "B 134 No such Record/Table"},
        {"3", "PDRECORD", "ORDERS<Enter>9<Enter>", "B 132 Record/Table belongs to another Schema"},
        {"3", "PDRECORD", "ORDERS<Enter>WAREHOUSE<Enter>",
         "B 133 Record/Table does not exist on Schema"},
        {"3", "PDRECORD", "ORDERS<Enter>PROD-INDEX<Enter>",
         "B 147 Not allowed edit system records"},
        {"4", "PDELEM", "ORDERS<Enter>8<Enter>", "B 147 Not allowed edit system records"},
        {"5", "PDSET", "ORDERS<Enter>99<Enter>", "B 137 No such Set/Index"},
        {"5", "PDSET", "ORDERS<Enter>8<Enter>", "B 135 Set/Index belongs to another Schema"},
        {"5", "PDSET", "ORDERS<Enter>WH-BIN<Enter>", "B 136 Set/Index does not exist on Schema"},
        {"4", "PDELEM", "ORDERS<Enter>CUSTOMER<Enter>A<Enter>NOSUCH<Enter>",
         "B 130 No such Element"},
        {"4", "PDELEM", "ORDERS<Enter>CUSTOMER<Enter>A<Enter>11<Enter>", "B 130 No such Element"},
        {"4", "PDELEM", "ORDERS<Enter>CUSTOMER<Enter>A<Enter>0<Enter>",
         " Position must be 1 or more"},
        {"4", "PDELEM", "ORDERS<Enter>CUSTOMER<Enter>I<Enter>12<Enter>",
         " A number is not allowed here"},
        {"4", "PDELEM", "ORDERS<Enter>CUSTOMER<Enter>I<Enter>CUST-NO<Enter>",
         "B 141 Item already exists"},
        {"4", "PDELEM", "ORDERS<Enter>CUSTOMER<Enter>A<Enter><Enter>",
         " This field must be filled in"},
        {"4", "PDELEM", "ORDERS<Enter>ORDER-LINE<Enter>D<Enter>PROD-NO<Enter>",
         "B 142 Cannot delete Element with Key Usage link to Set/Index"},
        {"6", "PDKEY", "ORDERS<Enter>ORDER-ORDLINE<Enter>A<Enter>3<Enter>",
         "B 138 No such Key Usage"},
        {"6", "PDKEY", "ORDERS<Enter>ORDER-ORDLINE<Enter>A<Enter>QUANTITY<Enter>",
         "B 130 No such Element"},
        {"6", "PDKEY", "ORDERS<Enter>ORDER-ORDLINE<Enter>I<Enter>PROD-NO<Enter>",
         "B 141 Item already exists"},
        {"6", "PDKEY", "ORDERS<Enter>ORDER-ORDLINE<Enter>I<Enter>ORDER-NO<Enter>",
         "B 130 No such Element"},
        {"6", "PDKEY", "ORDERS<Enter>ORDER-ORDLINE<Enter>I<Enter>FILLER<Enter>",
         "B 146 Not allowed use a FILLER as a key "},
        // Screen 2.
        {"3", "PDRECORD", "ORDERS<Enter>NOTE-LINE<Enter><Tab><C-BS>VIA<Tab><C-BS>NOTE-TEXT<Tab>",
         "B 144 No such via set"},
        {"3", "PDRECORD", "ORDERS<Enter>NOTE-LINE<Enter><Tab><C-BS>VIA<Tab><C-BS>CUST-ORDER<Tab>",
         "B 144 No such via set"},
        {"3", "PDRECORD", "ORDERS<Enter>CUSTOMER<Enter><Tab><C-BS>CALC<Tab><C-BS>NOSUCH<Tab>",
         "B 145 No such element in record"},
        {"3", "PDRECORD",
         "ORDERS<Enter>CUSTOMER<Enter><Tab><Tab><Tab><Tab><Tab><C-BS>STOCK-AREA<Tab>",
         "B 139 File/Area does not exist on Schema"},
        {"2", "PDAREA", "ORDERS<Enter>CUST-AREA<Enter><C-BS>123<Tab>", "B 144 Invalid IDMS name"},
        {"4", "PDELEM",
         "ORDERS<Enter>ORDER-LINE<Enter>A<Enter>RATES<Enter><S-Tab><S-Tab><C-BS>FILLER<Tab>",
         "B 146 Not allowed use a FILLER as a key "},
        {"3", "PDRECORD", "ORDERS<Enter>CUSTOMER<Enter><C-BS>0<Tab>",
         " Value not allowed - press any key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.keys);
        // Enter acknowledges the message, and the Esc keys lead out both from screen 1 and from
        // refusals met on screen 2.
        KefuRun r =
            run_kefu(c.kind, c.form, std::string(c.keys) + "<snap m><Enter><Esc><Esc><Esc><Esc>");
        ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
        // The editor's messages end in an Enter sign; the message file's do not.
        const std::string shown =
            c.message[0] == 'B' ? std::string(c.message) + " \u25c4\u2518" : std::string(c.message);
        EXPECT_EQ(trimmed_row(r.result.screen("m"), 22), shown);
        // Only extension values are looked for, in both directions. A plain comparison of the
        // dumps would fail, because the defaults of screen 1 may change even when the look-up is
        // refused.
        EXPECT_FALSE(has(r.change.added, "PDEXTEN")) << r.change.added;
        EXPECT_FALSE(has(r.change.removed, "PDEXTEN")) << r.change.removed;
    }
}

// A field passed over with Shift-Tab (or refused) chose no schema, record or set: the
// look-up that needs it refuses with its own message and sends the cursor back to the
// field that chooses it, where the name typed next lands; the object is then found.
TEST(Kefu, ALookUpWithoutItsOwnerSendsTheCursorBack) {
    // The case has two stages: keys lead to the refusal, then repairs it, and shown must begin the
    // given row afterwards. Row 0 means there is no second screen to check.
    struct Case {
        const char *kind, *form, *keys, *message, *then, *shown;
        int row;
    };
    // In the second case Shift-Tab leaves the schema empty and CUSTOMER is refused. Enter
    // acknowledges, the cursor stands in the schema field and takes ORDERS, and the next two
    // Enters pass the schema and the record, which still holds CUSTOMER. The element cases go back
    // twice, first to the record and then to the schema.
    const Case cases[] = {
        {"2", "PDAREA", "ORDERS<S-Tab>CUST-AREA<Enter>", "B 139 File/Area does not exist on Schema",
         "<Enter><Enter>", "    Area ............ CUST-AREA", 2},
        {"3", "PDRECORD", "<S-Tab>CUSTOMER<Enter>", "B 133 Record/Table does not exist on Schema",
         "ORDERS<Enter><Enter>", "    Record .......... CUSTOMER", 2},
        // A refused schema leaves the records without an owner.
        {"3", "PDRECORD", "NOSUCH<Enter><Enter><S-Tab>CUSTOMER<Enter>",
         "B 133 Record/Table does not exist on Schema", "<C-BS>ORDERS<Enter><Enter>",
         "    Record .......... CUSTOMER", 2},
        {"3", "PDRECORD", "NOSUCH<Enter><Enter><S-Tab>999<Enter>", "B 134 No such Record/Table", "",
         "", 0},
        // Element by position: back to the record, which sends back to the schema.
        {"4", "PDELEM", "<S-Tab><S-Tab><S-Tab>A<Tab>2<Enter>", "B 130 No such Element",
         "CUSTOMER<Enter><Enter>ORDERS<Enter><Enter><Enter><Enter>",
         "    Element ......... CUST-NAME", 3},
        {"4", "PDELEM", "<S-Tab><S-Tab><S-Tab>A<Tab>CUST-NO<Enter>", "B 130 No such Element",
         "CUSTOMER<Enter><Enter>ORDERS<Enter><Enter><Enter><Enter>",
         "    Element ......... CUST-NO", 3},
        {"4", "PDELEM", "<S-Tab><S-Tab><S-Tab>I<Tab>NEW-EL<Enter>", "B 130 No such Element", "", "",
         0},
        {"5", "PDSET", "<S-Tab>CUST-ORDER<Enter>", "B 136 Set/Index does not exist on Schema",
         "ORDERS<Enter><Enter>", "    Set/Index ....... CUST-ORDER", 2},
        {"5", "PDSET", "NOSUCH<Enter><Enter><S-Tab>CUST-ORDER<Enter>",
         "B 136 Set/Index does not exist on Schema", "<C-BS>ORDERS<Enter><Enter>",
         "    Set/Index ....... CUST-ORDER", 2},
        {"6", "PDKEY", "<S-Tab><S-Tab><S-Tab>A<Tab>1<Enter>", "B 138 No such Key Usage",
         "ORDER-ORDLINE<Enter><Enter>ORDERS<Enter><Enter><Enter><Enter>",
         "    Key element ..... PROD-NO", 4},
        {"6", "PDKEY", "<S-Tab><S-Tab><S-Tab>I<Tab>QUANTITY<Enter>", "B 130 No such Element",
         "ORDER-ORDLINE<Enter><Enter>ORDERS<Enter><Enter><Enter><Enter><Enter>",
         "    Key element ..... QUANTITY", 4},
        // The key element list with no set chosen is empty.
        {"6", "PDKEY", "<S-Tab><S-Tab><S-Tab>I<Tab><F2><Esc>", "", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.keys);
        // The key after the snap acknowledges the message.
        KefuRun r = run_kefu(c.kind, c.form,
                             std::string(c.keys) + "<snap m><Enter>" + c.then +
                                 "<snap then><Esc><Esc><Esc><Esc>");
        EXPECT_EQ(r.result.exit_code, 0) << r.result.err;
        // The exit code is checked without ending the test, so one failing case skips its own
        // screens and the others still run.
        if (r.result.exit_code != 0) continue;
        // An empty message means that row 22 must be blank, so no Enter sign is added to it.
        const std::string shown = *c.message ? std::string(c.message) + " \u25c4\u2518" : "";
        EXPECT_EQ(trimmed_row(r.result.screen("m"), 22), shown);
        if (c.row) {
            // Only the beginning of the row is compared, since screen 2 may show more to the
            // right, such as the schema of an area.
            EXPECT_EQ(trimmed_row(r.result.screen("then"), c.row).rfind(c.shown, 0), 0u)
                << r.result.screen("then");
        }
        // A look-up that failed half-way must leave no record unlinked, in the cases with a repair
        // and in those without.
        EXPECT_TRUE(has(check_report(r), " 0 records in no set, sound"));
    }
}

namespace {

// A record of ORDERS with five elements, two of them FILLER (references 901-905).
const std::string five_elements = R"(
record PDRECORD X_FIVE
  PDRREF "  901"
  PDRNAME "FIVE"
  PDRTYPE "RECORD"
  in PDRECS SC_ORDERS
  in PDRREFS
  in PDAREC A_ORDER-AREA

record PDGROUP X_A
  PDGREF "  901"
  PDGNAME "A"
  in PDGROUPS X_FIVE
  in PDGNAMES X_FIVE
  in PDGREFS

record PDGROUP X_F2
  PDGREF "  902"
  PDGNAME "FILLER"
  in PDGROUPS X_FIVE
  in PDGNAMES X_FIVE
  in PDGREFS

record PDGROUP X_C
  PDGREF "  903"
  PDGNAME "C"
  in PDGROUPS X_FIVE
  in PDGNAMES X_FIVE
  in PDGREFS

record PDGROUP X_D
  PDGREF "  904"
  PDGNAME "D"
  in PDGROUPS X_FIVE
  in PDGNAMES X_FIVE
  in PDGREFS

record PDGROUP X_F5
  PDGREF "  905"
  PDGNAME "FILLER"
  in PDGROUPS X_FIVE
  in PDGNAMES X_FIVE
  in PDGREFS
)";

// A second set out of the BLOB record NOTE-BLOB.
const std::string second_blob_set = R"(
record PDSET X_NOTE-EXTRA
  PDSREF "  901"
  PDSNAME "NOTE-EXTRA"
  in PDSETS SC_ORDERS
  in PDSREFS
  in PDRFROM R_NOTE-BLOB
  in PDRTO R_CUSTOMER
)";

// The element names of the key of a set, in order.
std::string key_parts(const std::string& dump, const std::string& set) {
    // Goes from the set to its key parts through PDSK and from each part to its element through
    // PDGK. The part carries the position and the element the name, so both links are needed.
    const std::string owner = key_of(dump, "PDSET", "PDSNAME", set);
    std::vector<std::pair<int, std::string>> found;
    const std::string in = "\n  in PDSK " + owner + " at ";
    for (const std::string& b : blocks(dump)) {
        std::size_t at = b.find(in), g = b.find("\n  in PDGK ");
        if (at == std::string::npos || g == std::string::npos) continue;
        // The key ends at a blank or a newline, whichever comes first, so the line may or may not
        // have a position after it. The 11 is the length of the text searched for.
        std::string gkey = b.substr(g + 11, b.find_first_of(" \n", g + 11) - (g + 11));
        std::string name = "?";
        for (const std::string& e : blocks(dump))
            if (e.rfind("record PDGROUP " + gkey + "\n", 0) == 0) {
                std::size_t v = e.find("PDGNAME \"") + 9;
                name = e.substr(v, e.find('"', v) - v);
            }
        found.emplace_back(std::stoi(b.substr(at + in.size())), name);
    }
    std::sort(found.begin(), found.end());
    std::string s;
    for (const auto& f : found)
        s += (s.empty() ? "" : ",") + f.second;
    return s;
}

// Gives the elements by reference number instead of name, because two elements called FILLER
// cannot be told apart by their names.
std::string refs(const std::string& dump, const std::string& record) {
    std::vector<std::string> v =
        members(dump, "PDGROUPS", key_of(dump, "PDRECORD", "PDRNAME", record), "PDGREF");
    std::string s;
    // References are stored right-aligned in five places, so "  901" is cut to 901 to keep the
    // expected lists readable.
    for (auto n : v)
        s += (s.empty() ? "" : ",") + n.substr(n.find_first_not_of(' '));
    return s;
}

} // namespace

// SUPPLIER has two elements, so 3 is the first place after them. Zero and negative positions count
// as the first place; an empty position or one too large means the last.
TEST(Kefu, ElementsAreInsertedAtTheirPosition) {
    struct Case {
        const char* position;
        const char* order;
    };
    const Case cases[] = {
        {"0", "NEW,SUPP-NO,SUPP-NAME"}, {"-1", "NEW,SUPP-NO,SUPP-NAME"},
        {"1", "NEW,SUPP-NO,SUPP-NAME"}, {"2", "SUPP-NO,NEW,SUPP-NAME"},
        {"3", "SUPP-NO,SUPP-NAME,NEW"}, {"9", "SUPP-NO,SUPP-NAME,NEW"},
        {"", "SUPP-NO,SUPP-NAME,NEW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // Screen 2 follows the position field directly. Tab leads to the field that stores IDGPIC,
        // and F9 confirms the insertion together with that value.
        KefuRun r = run_kefu("4", "PDELEM",
                             std::string("ORDERS<Enter>SUPPLIER<Enter>I<Enter>NEW<Enter>") +
                                 c.position + "<Enter><snap ins><Tab><C-BS>9(4)<F9><Esc>");
        ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
        EXPECT_EQ(elements(r.after, "SUPPLIER"), c.order);
        EXPECT_EQ(trimmed_row(r.result.screen("ins"), 3), "    Element ......... NEW");
        // The reference is the one the editor gives the new element, padded to five places. It
        // depends on the demo dictionary, so a change to the elements there may need a new number
        // here.
        EXPECT_TRUE(has(r.change.added, "PDGREF \"   38\"\n  PDGNAME \"NEW\"")) << r.change.added;
        // The key of NEW is part of the text looked for, so a value stored on the record or on a
        // neighbour would not satisfy the check.
        EXPECT_TRUE(has(r.change.added, "PDXTYPE \"IDGPIC\"\n  PDXVALUE \"9(4)\"\n  in PDEXTENS " +
                                            key_of(r.after, "PDGROUP", "PDGNAME", "NEW")))
            << r.change.added;
    }
}

TEST(Kefu, AnInsertLeftWithEscLeavesNothingBehind) {
    // The fifth Enter leaves the position empty and opens screen 2. The first Esc gives up that
    // screen and with it the element; the second ends the program.
    KefuRun r =
        run_kefu("4", "PDELEM", "ORDERS<Enter>SUPPLIER<Enter>I<Enter>NEW<Enter><Enter><Esc><Esc>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    EXPECT_EQ(elements(r.after, "SUPPLIER"), "SUPP-NO,SUPP-NAME");
    // The checks name the two record types concerned, because the run may still store the defaults
    // of screen 1.
    EXPECT_FALSE(has(r.change.added, "record PDGROUP")) << r.change.added;
    EXPECT_FALSE(has(r.change.added, "record PDEXTEN")) << r.change.added;
}

TEST(Kefu, ElementsMoveToTheirPosition) {
    struct Case {
        const char *element, *position, *order;
    };
    // The position is the one the element has after the move, not a place in the old order.
    // ORDER-DATE stands second; moved to 4 it follows ORD-MM, which has itself gone up to third.
    // Moving it to 2 changes nothing, 0 means first, and empty or 99 means last. In the last case
    // the element is chosen by its position too.
    const Case cases[] = {
        {"ORDER-DATE", "4",
         "ORDER-NO,ORD-YY,ORD-MM,ORDER-DATE,ORD-DD,ORDER-DATE-X,ORDER-TOTAL,FILLER"},
        {"ORDER-DATE", "2",
         "ORDER-NO,ORDER-DATE,ORD-YY,ORD-MM,ORD-DD,ORDER-DATE-X,ORDER-TOTAL,FILLER"},
        {"ORDER-DATE", "",
         "ORDER-NO,ORD-YY,ORD-MM,ORD-DD,ORDER-DATE-X,ORDER-TOTAL,FILLER,ORDER-DATE"},
        {"ORDER-TOTAL", "0",
         "ORDER-TOTAL,ORDER-NO,ORDER-DATE,ORD-YY,ORD-MM,ORD-DD,ORDER-DATE-X,FILLER"},
        {"2", "99", "ORDER-NO,ORD-YY,ORD-MM,ORD-DD,ORDER-DATE-X,ORDER-TOTAL,FILLER,ORDER-DATE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " to " + c.position);
        // A move is complete once the position is entered and opens no screen 2, so the snap shows
        // screen 1 and a single Esc ends the run.
        KefuRun r = run_kefu("4", "PDELEM",
                             std::string("ORDERS<Enter>ORDER<Enter>M<Enter>") + c.element +
                                 "<Enter>" + c.position + "<Enter><snap after><Esc>");
        ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
        EXPECT_EQ(elements(r.after, "ORDER"), c.order);
        // Screen 1 keeps schema and record and offers empty action, element and position.
        const std::string s = r.result.screen("after");
        EXPECT_EQ(trimmed_row(s, 5), "    Record/Table .... ORDER");
        EXPECT_EQ(trimmed_row(s, 6).substr(0, 23), "    Action ..........  ");
        EXPECT_EQ(trimmed_row(s, 7), "    Element .........");
    }
}

TEST(Kefu, AFillerChosenByPositionIsTheOneMoved) {
    // Position 5 holds the second FILLER; the first stands at 2.
    KefuRun r = run_kefu("4", "PDELEM",
                         "ORDERS<Enter>FIVE<Enter>M<Enter>5<Enter><snap filler>1<Enter><Esc>",
                         demo() + five_elements);
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    // The field now shows the name instead of the 5 typed. The editor must keep hold of the member
    // it found, since a new search for FILLER would give the one at position 2.
    EXPECT_EQ(trimmed_row(r.result.screen("filler"), 7), "    Element ......... FILLER");
    // Moving reference 905 to the front pushes the other four back in their old order. Had the
    // first FILLER moved, 902 would stand there.
    EXPECT_EQ(refs(r.after, "FIVE"), "905,901,902,903,904");
    // The same by name moves the first FILLER.
    KefuRun n = run_kefu("4", "PDELEM", "ORDERS<Enter>FIVE<Enter>M<Enter>FILLER<Enter><Enter><Esc>",
                         demo() + five_elements);
    ASSERT_EQ(n.result.exit_code, 0) << n.result.err;
    // No position is given, so 902 goes to the end and 905 keeps its place before it.
    EXPECT_EQ(refs(n.after, "FIVE"), "901,903,904,905,902");
}

TEST(Kefu, DeletingAnElementTakesItsValuesAndDescription) {
    KefuRun r =
        run_kefu("4", "PDELEM",
                 "ORDERS<Enter>CUSTOMER<Enter>D<Enter>CREDIT-LIMIT<Enter><snap ask>Y<Enter><Esc>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    EXPECT_TRUE(
        has(trimmed_row(r.result.screen("ask"), 22), "Delete CREDIT-LIMIT, are you sure? (Y/N)"))
        << r.result.screen("ask");
    // The other nine elements keep their order; the gap simply closes.
    EXPECT_EQ(elements(r.after, "CUSTOMER"),
              "CUST-NO,CUST-NAME,CUST-ADDRESS,ADDR-LINE,POST-CODE,CUST-STATUS,CUST-ACTIVE,"
              "CUST-CLOSED,FILLER");
    // The description is checked by its text. The extension values are covered by the check report
    // further down, which would count them if they had lost their owner.
    EXPECT_TRUE(has(r.change.removed, "DESCTEXT \"Agreed credit in pounds and pence.\""));
    EXPECT_FALSE(has(r.after, "PDGNAME \"CREDIT-LIMIT\""));
    // Its extension values went with it: nothing is left in no set.
    const std::string check = check_report(r);
    EXPECT_TRUE(has(check, " 0 records in no set, sound")) << check;
    // N keeps it.
    KefuRun n = run_kefu("4", "PDELEM",
                         "ORDERS<Enter>CUSTOMER<Enter>D<Enter>CREDIT-LIMIT<Enter>N<Enter><Esc>");
    EXPECT_TRUE(has(n.after, "PDGNAME \"CREDIT-LIMIT\""));
    EXPECT_FALSE(has(n.change.removed, "PDGROUP")) << n.change.removed;
}

TEST(Kefu, ARefusedDeleteKeepsScreenOneAndGoesBackToTheAction) {
    // The second Enter after PROD-NO acknowledges the refusal. The cursor then stands in the
    // action field, where C-BS and A replace the D. Two more Enters pass the action and the
    // element, which still holds PROD-NO, so it need not be typed again.
    KefuRun r = run_kefu("4", "PDELEM",
                         "ORDERS<Enter>ORDER-LINE<Enter>D<Enter>PROD-NO<Enter><Enter>"
                         "<C-BS>A<Enter><Enter><snap two><Esc><Esc>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    EXPECT_EQ(trimmed_row(r.result.screen("two"), 3), "    Element ......... PROD-NO");
    EXPECT_TRUE(has(r.after, "PDGNAME \"PROD-NO\""));
}

TEST(Kefu, KeyUsagesAreInsertedMovedAndDeleted) {
    // Each of the four runs in this test starts from a new copy of the demo, so each begins with
    // the key PROD-NO,LINE-NO. On screen 2 the cursor starts in the description, where the text is
    // typed without any Tab.
    KefuRun i = run_kefu("6", "PDKEY",
                         "ORDERS<Enter>ORDER-ORDLINE<Enter>I<Enter>QUANTITY<Enter>1<Enter>"
                         "<snap ins>First part<F9><Esc>");
    ASSERT_EQ(i.result.exit_code, 0) << i.result.err;
    EXPECT_EQ(key_parts(i.before, "ORDER-ORDLINE"), "PROD-NO,LINE-NO");
    EXPECT_EQ(key_parts(i.after, "ORDER-ORDLINE"), "QUANTITY,PROD-NO,LINE-NO");
    EXPECT_EQ(trimmed_row(i.result.screen("ins"), 4), "    Key element ..... QUANTITY");
    EXPECT_TRUE(has(i.change.added, "DESCTEXT \"First part\"")) << i.change.added;

    KefuRun m = run_kefu("6", "PDKEY",
                         "ORDERS<Enter>ORDER-ORDLINE<Enter>M<Enter>PROD-NO<Enter>2<Enter><Esc>");
    ASSERT_EQ(m.result.exit_code, 0) << m.result.err;
    EXPECT_EQ(key_parts(m.after, "ORDER-ORDLINE"), "LINE-NO,PROD-NO");

    // A number in the key element field counts within the key of the set: 2 is LINE-NO, whatever
    // its place in the record.
    KefuRun p = run_kefu("6", "PDKEY",
                         "ORDERS<Enter>ORDER-ORDLINE<Enter>A<Enter>2<Enter><snap two><Esc><Esc>");
    ASSERT_EQ(p.result.exit_code, 0) << p.result.err;
    EXPECT_EQ(trimmed_row(p.result.screen("two"), 4), "    Key element ..... LINE-NO");

    KefuRun d = run_kefu("6", "PDKEY",
                         "ORDERS<Enter>ORDER-ORDLINE<Enter>D<Enter>PROD-NO<Enter>Y<Enter><Esc>");
    ASSERT_EQ(d.result.exit_code, 0) << d.result.err;
    // Deleting a key usage takes away the link between set and element, and the remaining part
    // moves up.
    EXPECT_EQ(key_parts(d.after, "ORDER-ORDLINE"), "LINE-NO");
    EXPECT_TRUE(has(d.after, "PDGNAME \"PROD-NO\"")) << "the element stays";
}

TEST(Kefu, ARecordMovesToTheAreaNamed) {
    // Five tabs lead from the first field of the record screen to the area field; a field added in
    // front of it changes this count.
    const std::string tabs = "<Tab><Tab><Tab><Tab><Tab>";
    KefuRun r = run_kefu("3", "PDRECORD",
                         "ORDERS<Enter>CUSTOMER<Enter>" + tabs + "<C-BS>ORDER-AREA<F9><Esc>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    // These keys come from the dump after the run but are used on the dump before it and on the
    // later runs too. That works because records the editor leaves in place keep their keys.
    const std::string cust = key_of(r.after, "PDAREA", "PDFNAME", "CUST-AREA");
    const std::string order = key_of(r.after, "PDAREA", "PDFNAME", "ORDER-AREA");
    EXPECT_EQ(members(r.before, "PDAREC", cust, "PDRNAME").size(), 1u);
    EXPECT_TRUE(members(r.after, "PDAREC", cust, "PDRNAME").empty());
    // The test asks only whether CUSTOMER is among the records of the new area, not at which place
    // it was linked.
    const std::vector<std::string> now = members(r.after, "PDAREC", order, "PDRNAME");
    EXPECT_NE(std::find(now.begin(), now.end(), "CUSTOMER"), now.end());
    // The area is recorded twice, as a link and as an extension value, and both have to change.
    EXPECT_TRUE(has(r.change.added, "PDXTYPE \"IDRAREA\"\n  PDXVALUE \"ORDER-AREA\""));

    // The same area, and an empty one, leave the link alone.
    for (const char* value : {"CUST-AREA", ""}) {
        // Both areas are compared before and after, so the record may neither be lost from the old
        // one nor turn up in the other. The empty value clears the field without unlinking the
        // record.
        KefuRun s =
            run_kefu("3", "PDRECORD",
                     "ORDERS<Enter>CUSTOMER<Enter>" + tabs + "<C-BS>" + value + "<F9><Esc>");
        ASSERT_EQ(s.result.exit_code, 0) << s.result.err;
        EXPECT_EQ(members(s.after, "PDAREC", cust, "PDRNAME"),
                  members(s.before, "PDAREC", cust, "PDRNAME"));
        EXPECT_EQ(members(s.after, "PDAREC", order, "PDRNAME"),
                  members(s.before, "PDAREC", order, "PDRNAME"));
    }
}

TEST(Kefu, AnUnknownAreaIsRefusedAlsoWithCheckZero) {
    KefuRun r =
        run_kefu("3", "KEFUREC",
                 "ORDERS<Enter>CUSTOMER<Enter><C-BS>STOCK-AREA<F9><snap m><Enter><Esc><Esc>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    EXPECT_EQ(trimmed_row(r.result.screen("m"), 22),
              "B 139 File/Area does not exist on Schema \u25c4\u2518");
    EXPECT_FALSE(has(r.change.added, "PDEXTEN")) << r.change.added;
}

namespace {

// The extension values owned by the record with that key, as KEY=VALUE sorted by key.
std::string joined_values(const std::string& dump, const std::string& owner) {
    // The values are sorted, so the result does not depend on the order in which they were stored.
    std::vector<std::string> kv;
    for (const std::string& b : blocks(dump)) {
        // The owner line ends right after the key, unlike the numbered lines of PDGROUPS or PDSK.
        // Matching up to the newline keeps out owners with a longer key.
        if (b.rfind("record PDEXTEN ", 0) != 0 || !has(b, "\n  in PDEXTENS " + owner + "\n"))
            continue;
        // The 9 and 10 skip the item name, the blank and the opening quote, so t and v stand on
        // the first character of each value.
        std::size_t t = b.find("PDXTYPE \"") + 9, v = b.find("PDXVALUE \"") + 10;
        kv.push_back(b.substr(t, b.find('"', t) - t) + "=" + b.substr(v, b.find('"', v) - v));
    }
    std::sort(kv.begin(), kv.end());
    std::string s;
    for (const auto& x : kv)
        s += (s.empty() ? "" : ",") + x;
    return s;
}

// The extension values of a set as KEY=VALUE, sorted by key.
std::string options(const std::string& dump, const std::string& set) {
    return joined_values(dump, key_of(dump, "PDSET", "PDSNAME", set));
}

} // namespace

TEST(Kefu, ASetThroughABlobRecordIsEditedOnScreenThreeAndSharedBack) {
    // PRODUCT-NOTES leads into NOTE-BLOB, NOTE-TEXT out of it: the options are edited
    // on NOTE-TEXT and kept on PRODUCT-NOTES.
    KefuRun r = run_kefu("5", "PDSET",
                         "ORDERS<Enter>PRODUCT-NOTES<Enter><snap three>"
                         "<Tab><C-BS>C<Tab><Tab><Tab><Tab><C-BS><Tab><Tab><C-BS>O<F9><Esc>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    const std::string three = r.result.screen("three");
    EXPECT_EQ(trimmed_row(three, 1).substr(0, 60).find("BLOB") != std::string::npos, true) << three;
    // PRODUCT-NOTES was entered, but the screen names the set out of the BLOB record. Owner and
    // member are the ordinary records at the two ends, PRODUCT and NOTE-LINE.
    EXPECT_EQ(trimmed_row(three, 2).substr(22, 10), "NOTE-TEXT ") << three;
    EXPECT_EQ(trimmed_row(three, 2).substr(57), "Owner  PRODUCT") << three;
    EXPECT_EQ(trimmed_row(three, 3).substr(57), "Member NOTE-LINE") << three;
    EXPECT_EQ(trimmed_row(three, 5).substr(0, 24), "    Mode ............ CP") << three;
    EXPECT_EQ(trimmed_row(three, 9), "      page text ..... OFFSET 0 PAGES") << three;
    EXPECT_EQ(
        options(r.before, "PRODUCT-NOTES"),
        "IDSAREA=PROD-AREA,IDSBKEYS=10,IDSDISP=0,IDSMODE=CP,IDSPAGE=OFFSET 0 PAGES,IDSTYPE=L");
    // An emptied option is removed rather than stored empty, so IDSPAGE is missing from the list.
    // The options not touched come back as they were.
    EXPECT_EQ(options(r.after, "PRODUCT-NOTES"),
              "IDSAREA=PROD-AREA,IDSBKEYS=10,IDSDISP=0,IDSMODE=C,IDSTYPE=L");
    // IDSCAM, IDSCMO and IDSCTO stay on NOTE-TEXT; the options edited on it that belong to
    // PRODUCT-NOTES must not remain here as well.
    EXPECT_EQ(options(r.after, "NOTE-TEXT"), "IDSCAM=A,IDSCMO=O,IDSCTO=Y");
    const std::string check = check_report(r);
    EXPECT_TRUE(has(check, " 0 records in no set, sound")) << check;

    // The cleared option stays cleared in the next run; Esc shares back unchanged.
    KefuRun next =
        run_kefu("5", "PDSET",
                 "<C-BS>ORDERS<Enter><C-BS>PRODUCT-NOTES<Enter><snap three><Esc><Esc>", r.after);
    ASSERT_EQ(next.result.exit_code, 0) << next.result.err;
    EXPECT_EQ(trimmed_row(next.result.screen("three"), 9), "      page text .....");
    EXPECT_EQ(trimmed_row(next.result.screen("three"), 5).substr(0, 23), "    Mode ............ C");
    EXPECT_EQ(options(next.after, "PRODUCT-NOTES"), options(r.after, "PRODUCT-NOTES"));
    EXPECT_EQ(options(next.after, "NOTE-TEXT"), options(r.after, "NOTE-TEXT"));
    EXPECT_TRUE(has(check_report(next), " 0 records in no set, sound"));
}

TEST(Kefu, ScreenThreeStepsBetweenTheSetsOfTheOwnerRecord) {
    // NOTE-BLOB owns NOTE-TEXT and NOTE-EXTRA.
    KefuRun r = run_kefu("5", "PDSET",
                         "ORDERS<Enter>NOTE-TEXT<Enter><snap a><F4><snap b><F4><snap c><F3>"
                         "<snap d><F3><snap e><Esc><Esc>",
                         demo() + second_blob_set);
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    // Twelve columns are taken, blanks included, so a longer set name in this place would not pass
    // as NOTE-TEXT.
    auto set_on = [&](const char* snap) {
        return trimmed_row(r.result.screen(snap), 2).substr(22, 12);
    };
    EXPECT_EQ(set_on("a"), "NOTE-TEXT   ");
    EXPECT_EQ(set_on("b"), "NOTE-EXTRA  ");
    EXPECT_EQ(set_on("c"), "NOTE-EXTRA  ") << "F4 on the last set shows it again";
    EXPECT_EQ(set_on("d"), "NOTE-TEXT   ");
    EXPECT_EQ(set_on("e"), "NOTE-TEXT   ");
    EXPECT_TRUE(has(check_report(r), " 0 records in no set, sound"));
    // A set between two ordinary records has screen 2, where F4 is no end key.
    KefuRun two = run_kefu("5", "PDSET", "ORDERS<Enter>CUST-ORDER<Enter><snap two><F4><Esc><Esc>");
    ASSERT_EQ(two.result.exit_code, 0) << two.result.err;
    EXPECT_EQ(trimmed_row(two.result.screen("two"), 1),
              "                  KEFU   Set options (IDMS/R)");
}

TEST(Kefu, AnEmptyActionDoesNothingAndAnEmptyElementIsRefused) {
    // The test form leaves both the action and the element optional.
    KefuRun r = run_kefu("4", "KEFUELEM",
                         "ORDERS<Enter>CUSTOMER<Enter><Enter><Enter><snap m><Enter>"
                         "CUST-NO<F9><snap again><Esc>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    EXPECT_EQ(trimmed_row(r.result.screen("m"), 22), " This field must be filled in");
    EXPECT_EQ(trimmed_row(r.result.screen("again"), 1), "  ELEMENT TEST FORM");
    EXPECT_EQ(trimmed_row(r.result.screen("again"), 22), "");
    EXPECT_FALSE(has(r.change.added, "PDEXTEN")) << r.change.added;
    EXPECT_FALSE(has(r.change.removed, "PDGROUP")) << r.change.removed;
}

TEST(Kefu, AScreenWithoutInputLoadsScreenOneAgain) {
    // Screen 2 of the test form has no input line: B 145, then screen 1 comes back
    // bound to the system defaults, so F9 there stores no extension value.
    KefuRun r = run_kefu("4", "KEFUELEM",
                         "ORDERS<Enter>CUSTOMER<Enter>A<Enter>CUST-NO<Enter><snap none><Enter>"
                         "<snap again><F9><Enter><Esc>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    EXPECT_EQ(trimmed_row(r.result.screen("none"), 22), "B 145 No input fields found \u25c4\u2518");
    EXPECT_EQ(trimmed_row(r.result.screen("none"), 1), "  SCREEN TWO WITHOUT INPUT");
    EXPECT_EQ(trimmed_row(r.result.screen("again"), 1), "  ELEMENT TEST FORM");
    // The test form prints no label on this row, so the value stands alone behind 22 blanks.
    EXPECT_EQ(trimmed_row(r.result.screen("again"), 4), std::string(22, ' ') + "ORDERS");
    EXPECT_FALSE(has(r.change.added, "PDEXTEN")) << r.change.added;
    // What F9 on screen 1 stores goes to the system defaults under the key of the form's schema
    // field.
    EXPECT_TRUE(has(r.change.added, "SYSKEY \"KXSCH\"\n  SYSVAL \"ORDERS\"")) << r.change.added;
}

TEST(Kefu, AMissingScreenKeepsScreenOneAsItStands) {
    // The form file lacks a screen: kefu goes on and ends with the failure's code.
    KefuRun r = run_kefu("1", "KEFUSCH", "ORDERS<Enter><snap none><Enter><snap again><Esc>");
    ASSERT_EQ(r.result.exit_code, 2) << r.result.err;
    // The error output carries the message without the Enter sign, which belongs to the screen.
    EXPECT_EQ(r.result.err, "B 146 Screen details not found in FDF\n");
    EXPECT_EQ(trimmed_row(r.result.screen("none"), 22),
              "B 146 Screen details not found in FDF \u25c4\u2518");
    EXPECT_EQ(trimmed_row(r.result.screen("again"), 1), "  SCHEMA TEST FORM");
    // The name is still in its field: screen 1 was not replaced and can go on being used until
    // Esc.
    EXPECT_EQ(trimmed_row(r.result.screen("again"), 4), std::string(22, ' ') + "ORDERS");
    EXPECT_FALSE(has(r.change.added, "PDEXTEN")) << r.change.added;
}

TEST(Kefu, AFileThatIsNoFormEndsWithTheFailure) {
    // Screen 1 is not found: nothing to run, and kefu ends with the failure's code.
    const korv::test::DataCopy copy({}, {{"NOFORM.fdf", "This is no form file.\r\n"}});
    // The single Enter acknowledges the message. No Esc is needed after it, because there is no
    // screen to leave.
    const Result r = korv::test::run(RunSpec{.program = "kefu",
                                             .params = copy.path() + " 1 NOFORM",
                                             .keys = "<snap none><Enter>",
                                             .dictionary = demo()});
    ASSERT_EQ(r.exit_code, 2) << r.err;
    EXPECT_EQ(trimmed_row(r.screen("none"), 22),
              "B 146 Screen details not found in FDF \u25c4\u2518");
    EXPECT_EQ(r.err, "B 146 Screen details not found in FDF\n");
}

TEST(Kefu, ARefusedScreenLoadsScreenOneAgain) {
    // Screen 2 has 31 input lines: B 149, then screen 1 comes back bound to the
    // system defaults, so the value typed there never reaches ORDERS's own K01.
    const std::string k01 =
        "\nrecord PDEXTEN\n  PDXTYPE \"K01\"\n  PDXVALUE \"ORDERS\"\n  in PDEXTENS SC_ORDERS\n";
    // ORDERS gets an extension value under K01, the key the screen-1 field of this form uses as
    // well. If screen 1 came back still bound to the schema, typing STOCK would overwrite that
    // value.
    KefuRun r = run_kefu("1", "KEFUMANY",
                         "ORDERS<Enter><snap many><Enter><snap again><C-BS>STOCK<Enter><Enter>"
                         "<Esc>",
                         demo() + k01);
    ASSERT_EQ(r.result.exit_code, 2) << r.result.err;
    EXPECT_EQ(r.result.err, "B 149 More than 30 input fields in FDF\n");
    EXPECT_EQ(trimmed_row(r.result.screen("many"), 22),
              "B 149 More than 30 input fields in FDF \u25c4\u2518");
    EXPECT_EQ(trimmed_row(r.result.screen("again"), 1), "  SCHEMA TEST FORM");
    const std::string orders = key_of(r.after, "PDSCHEMA", "PDSCNAME", "ORDERS");
    const std::string values = joined_values(r.after, orders);
    // The values are sorted by key and K01 comes after the keys that begin with I, so it is the
    // last piece. Comparing the whole tail also rules out anything added to the value.
    EXPECT_EQ(values.substr(values.rfind(',') + 1), "K01=ORDERS") << values;
    EXPECT_FALSE(has(r.change.added, "PDEXTEN")) << r.change.added;
    EXPECT_TRUE(has(r.change.added, "SYSKEY \"K01\"\n  SYSVAL \"STOCK\"")) << r.change.added;
}

TEST(Kefu, TheLastDateAndTheLastLetterInsideTheirRangesPass) {
    // 1999 is the last year a date without a check text takes; "z" the last letter
    // that typing upper-cases.
    KefuRun r = run_kefu("1", "KEFUEDGE", "ORDERS<Enter>12/31/1999<Tab>az<F9><Esc>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    // A refused key or value would beep, so silence shows that both edge values were taken at
    // once.
    EXPECT_TRUE(r.result.beeps().empty());
    EXPECT_TRUE(has(r.change.added, "PDXTYPE \"KEDATE\"\n  PDXVALUE \"12/31/1999\""))
        << r.change.added;
    EXPECT_TRUE(has(r.change.added, "PDXTYPE \"KENOTE\"\n  PDXVALUE \"AZ\"")) << r.change.added;
}

TEST(Kefu, AnEmptyLastMandatoryFieldStopsTheAcceptance) {
    // Up leaves the empty last field unchecked; F9 checks every field and stops there.
    KefuRun r =
        run_kefu("1", "KEFUEDGE", "ORDERS<Enter><Tab><Up><F9><snap empty><Enter>NOTE<F9><Esc>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    EXPECT_EQ(r.result.beeps().size(), 1u);
    EXPECT_NE(trimmed_row(r.result.screen("empty"), 22), "");
    EXPECT_TRUE(has(r.change.added, "PDXTYPE \"KENOTE\"\n  PDXVALUE \"NOTE\"")) << r.change.added;
}

TEST(Kefu, AMissingOrUnknownKindRefusesToStart) {
    // The three cases are a missing kind, a number one past the last kind and a letter. The exit
    // code is 1 here, while a form that cannot be loaded ends the program with 2.
    for (const char* params : {"", " 7 PDSCHEMA", " X PDSCHEMA"}) {
        SCOPED_TRACE(params);
        Result r = korv::test::run(RunSpec{.program = "kefu",
                                           .args = {korv::test::data_dir().string() + params},
                                           .keys = "<Esc>",
                                           .dictionary = demo()});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_TRUE(has(r.err, "word 2 must name the object kind, 1 to 6")) << r.err;
    }
}

TEST(Kefu, PickListsComeFromKar) {
    // The text in listed must appear somewhere on the list, and shown must begin the given row
    // once the choice is made. The two differ where the entry checked is not the one chosen.
    struct Case {
        const char *kind, *form, *keys, *listed, *shown;
        int row;
    };
    const Case cases[] = {
        // Schema list at rows 10-17; Down, Enter: the second schema, and on to screen 2.
        {"1", "PDSCHEMA", "<F2><snap list><Down><Enter>", "ORDERS", "    Schema .......... ORDERS",
         2},
        // Areas of all schemas without one; of the schema with one.
        {"2", "PDAREA", "<Enter><F2><snap list><End><Enter>", "CUST-AREA",
         "    Area ............ STOCK-AREA", 2},
        {"2", "PDAREA", "ORDERS<Enter><F2><snap list><End><Enter>", "PROD-AREA",
         "    Area ............ PROD-AREA", 2},
        {"3", "PDRECORD", "STOCK<Enter><F2><snap list><Enter>", "WAREHOUSE",
         "    Record .......... BATCH", 2},
        // An element chosen for editing gives its position; the check shows its name.
        {"4", "PDELEM", "ORDERS<Enter>CUSTOMER<Enter>A<Enter><F2><snap list><Down><Down><Enter>",
         "CUST-ADDRESS", "    Element ......... CUST-ADDRESS", 3},
        {"5", "PDSET", "ORDERS<Enter><F2><snap list><Enter>", "Member",
         "    Set/Index ....... CUST-ORDER", 2},
        {"6", "PDKEY", "ORDERS<Enter>ORDER-ORDLINE<Enter>A<Enter><F2><snap list><Down><Enter>",
         "LINE-NO", "    Key element ..... LINE-NO", 4},
        // Inserting a key usage: the elements of the set's member record.
        {"6", "PDKEY",
         "ORDERS<Enter>ORDER-ORDLINE<Enter>I<Enter><F2><snap list><Down><Down><Enter><Enter>",
         "QUANTITY", "    Key element ..... QUANTITY", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.keys);
        // The keys of a case end with the choice, or with the Enter that confirms it, so this snap
        // shows screen 2 of the chosen object.
        KefuRun r = run_kefu(c.kind, c.form, std::string(c.keys) + "<snap chosen><Esc><Esc><Esc>");
        ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
        EXPECT_TRUE(has(r.result.screen("list"), c.listed)) << r.result.screen("list");
        EXPECT_EQ(trimmed_row(r.result.screen("chosen"), c.row).rfind(c.shown, 0), 0u)
            << r.result.screen("chosen");
    }
}

TEST(Kefu, APickedNameIsEditedFurtherWhenInsertingAnElement) {
    // F2 in the action field does nothing; in the element field while inserting, the
    // chosen name lands in the field and editing goes on.
    KefuRun r = run_kefu("4", "PDELEM",
                         "ORDERS<Enter>SUPPLIER<Enter><F2>I<Enter><F2><snap list><Down><Enter>"
                         "-2<Enter><Enter><F9><Esc>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    EXPECT_TRUE(has(r.result.screen("list"), "SUPP-NAME")) << r.result.screen("list");
    EXPECT_EQ(elements(r.after, "SUPPLIER"), "SUPP-NO,SUPP-NAME,SUPP-NAME-2");
}

TEST(Kefu, AnAreaWithoutSchemaStoresOnItsOwnSchema) {
    // The first Enter leaves the schema empty. On screen 2 the file name is the first field, and
    // Shift-Tab goes from there back into the description, so F9 stores a value and a text
    // together.
    KefuRun r = run_kefu(
        "2", "PDAREA", "<Enter>STOCK-AREA<Enter><snap two><C-BS>STOCKF<S-Tab>Stock text<F9><Esc>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    EXPECT_EQ(trimmed_row(r.result.screen("two"), 2),
              "    Area ............ STOCK-AREA                          Schema STOCK");
    const std::string area = key_of(r.after, "PDAREA", "PDFNAME", "STOCK-AREA");
    // The file name is replaced, while the page range and the type, which were not touched, are
    // still there.
    EXPECT_EQ(joined_values(r.after, area), "IDAFNAME=STOCKF,IDAPAGE=5001 THRU 5200,IDATYPE=S");
    EXPECT_TRUE(has(r.change.added, "DESCTEXT \"Stock text\"\n  in DESCRIPS " + area))
        << r.change.added;
    // The schema was never typed, so the editor has to find it through the area. A changed record
    // appears in the differences twice, removed with its old date and added with the new one.
    EXPECT_TRUE(has(r.change.removed, "PDSCDATE \"04/11/1990\"")) << "STOCK is dated";
    EXPECT_TRUE(
        has(r.change.added, "PDSCNAME \"STOCK\"\n  PDSCTYPE \"JEV\"\n  PDSCDATE \"01/15/2026\""))
        << r.change.added;
    // A file name holds an underscore; a number is refused.
    KefuRun n = run_kefu("2", "PDAREA", "ORDERS<Enter>ORDER-AREA<Enter><F9><Esc>");
    ASSERT_EQ(n.result.exit_code, 0) << n.result.err;
    EXPECT_TRUE(has(n.after, "PDXVALUE \"ORDER_FILE\""));
}

TEST(Kefu, OnlyAnAreaMayBeLookedForWithoutASchema) {
    // The test form leaves the schema optional: a record needs one all the same.
    KefuRun r = run_kefu("3", "KEFUREC", "<Enter><snap m><Enter><Esc>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    EXPECT_EQ(trimmed_row(r.result.screen("m"), 22), " This field must be filled in");
}

TEST(Kefu, APickedPositionMovesTheElementThere) {
    // F2 is pressed in the position field, and Enter takes the first entry, SUPP-NO. Its position
    // 1 becomes the target, so SUPP-NAME moves in front of it.
    KefuRun r = run_kefu("4", "PDELEM",
                         "ORDERS<Enter>SUPPLIER<Enter>M<Enter>SUPP-NAME<Enter><F2><snap list>"
                         "<Enter><Esc>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    EXPECT_TRUE(has(r.result.screen("list"), "SUPP-NO")) << r.result.screen("list");
    EXPECT_EQ(elements(r.after, "SUPPLIER"), "SUPP-NAME,SUPP-NO");
}

TEST(Kefu, ExtensionValuesAreFoundStoredDeletedAndWalked) {
    const std::string dictionary = demo();
    const std::string before = korv::test::fixture_dump(dictionary);
    ASSERT_FALSE(before.empty());
    // This test runs a small program of its own, without keys or screens. Its work is judged by
    // the dictionary it leaves and by the log it writes.
    Result r = korv::test::run(RunSpec{.program = "pdxp_probe",
                                       .params = korv::test::data_dir().string(),
                                       .dictionary = dictionary});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string schema = key_of(before, "PDSCHEMA", "PDSCNAME", "ORDERS");
    const std::string was = joined_values(before, schema);
    EXPECT_TRUE(has(was, "IDSPASW=NOTSECRET,IDSPGC=255,")) << was;
    const std::string now = joined_values(korv::test::dump_dictionary(r.dictionary()), schema);
    EXPECT_TRUE(has(now, "IDSNEW=NEW,")) << now;
    EXPECT_TRUE(has(now, "IDSUSER=Z. ZED")) << now;
    EXPECT_FALSE(has(now, "IDSPASW")) << now;
    // Each KEY=VALUE pair has one equals sign, so counting them gives the number of values the
    // schema owns at the end.
    const auto values = std::count(now.begin(), now.end(), '='); // no value holds one
    // The log still shows J. SMITH although the dictionary ends with another user, so the search
    // ran before the change. The number of values walked must agree with the number counted in the
    // dump.
    EXPECT_EQ(r.file("PDXP.LOG"), "find IDSUSER yes [J. SMITH]\r\nfind NOSUCH no []\r\nvalues " +
                                      std::to_string(values) + "\r\n");
}

TEST(Kefu, AnIndexSetMovesToTheAreaNamedAndOtherSetsDoNot) {
    // Four tabs lead to the area field of the set screen. The same keys serve both sets, so the
    // two runs differ only in the set chosen.
    const std::string keys = "<Tab><Tab><Tab><Tab><C-BS>CUST-AREA<F9><Esc>";
    KefuRun r = run_kefu("5", "PDSET", "ORDERS<Enter>PROD-NAME-IX<Enter>" + keys);
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    const std::string cust = key_of(r.after, "PDAREA", "PDFNAME", "CUST-AREA");
    const std::string prod = key_of(r.after, "PDAREA", "PDFNAME", "PROD-AREA");
    EXPECT_EQ(members(r.before, "PDASET", prod, "PDSNAME"),
              std::vector<std::string>{"PROD-NAME-IX"});
    EXPECT_TRUE(members(r.after, "PDASET", prod, "PDSNAME").empty());
    EXPECT_EQ(members(r.after, "PDASET", cust, "PDSNAME"),
              std::vector<std::string>{"PROD-NAME-IX"});
    // CUST-ORDER's owner is an ordinary record: the value is stored, no link made.
    KefuRun s = run_kefu("5", "PDSET", "ORDERS<Enter>CUST-ORDER<Enter>" + keys);
    ASSERT_EQ(s.result.exit_code, 0) << s.result.err;
    // The area named is the one the first run linked its set to, and its key is the same here, as
    // both runs start from the demo.
    EXPECT_TRUE(members(s.after, "PDASET", cust, "PDSNAME").empty());
    EXPECT_TRUE(has(s.change.added, "PDXTYPE \"IDSAREA\"\n  PDXVALUE \"CUST-AREA\""))
        << s.change.added;
}

TEST(Kefu, TheFirstElementOfARecordStandsAloneWhateverThePosition) {
    const std::string empty = R"(
record PDRECORD X_EMPTY
  PDRREF "  902"
  PDRNAME "EMPTY"
  PDRTYPE "RECORD"
  in PDRECS SC_ORDERS
  in PDRREFS
)";
    // The record has no element, so there is no neighbour to place the new one against, and
    // position 7 has to work like any other. The third Enter accepts the name and the fourth the
    // position.
    KefuRun r =
        run_kefu("4", "PDELEM", "ORDERS<Enter>EMPTY<Enter>I<Enter>ONLY<Enter>7<Enter><F9><Esc>",
                 demo() + empty);
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    EXPECT_EQ(elements(r.after, "EMPTY"), "ONLY");
    EXPECT_TRUE(has(check_report(r), " 0 records in no set, sound"));
}

TEST(Kefu, ABlobRecordThatNothingLeadsIntoGivesScreenTwo) {
    const std::string lone = R"(
record PDRECORD X_LONE
  PDRREF "  903"
  PDRNAME "LONE-BLOB"
  PDRTYPE "BLOB"
  in PDRECS SC_ORDERS
  in PDRREFS

record PDSET X_LONE-OUT
  PDSREF "  902"
  PDSNAME "LONE-OUT"
  in PDSETS SC_ORDERS
  in PDSREFS
  in PDRFROM X_LONE
  in PDRTO R_CUSTOMER
)";
    // LONE-BLOB owns this set but is the member of none, so there is no set leading into it whose
    // options could be shared. The set is edited as an ordinary one, and the S goes into the first
    // field.
    KefuRun r = run_kefu("5", "PDSET", "ORDERS<Enter>LONE-OUT<Enter><snap two><C-BS>S<F9><Esc>",
                         demo() + lone);
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    EXPECT_EQ(trimmed_row(r.result.screen("two"), 1),
              "                  KEFU   Set options (IDMS/R)");
    // The value stays on LONE-OUT itself; nothing is moved to another set.
    EXPECT_EQ(options(r.after, "LONE-OUT"), "IDSTYPE=S");
}

// ---- The description editor on screen 2 of a schema ----------------------------------

// The demo with ORDERS described by lines.
std::string orders_described(const std::vector<std::string>& lines) {
    std::string d = demo();
    for (const char* old : {"Order processing: customers, their orders and the products",
                            "they order, with suppliers and product notes. It's the demo."}) {
        const std::size_t at = d.find("record DESCLINE\n  DESCTEXT \"" + std::string(old));
        // The erase runs through the blank line that ends the block, hence the 2 added below, so
        // the records around it stay separated.
        const std::size_t end = d.find("\n\n", at);
        // When the wording of the demo has changed, the function gives up instead of erasing at a
        // wrong place. The search from a failed position is harmless, as it fails too.
        if (at == std::string::npos || end == std::string::npos) return "";
        d.erase(at, end + 2 - at);
    }
    // Lines are appended in the order given, which is the order the tests expect in the set. A
    // line must not contain a double quote, since it is written between quotes and read back up to
    // the next one.
    for (const std::string& l : lines)
        d += "\nrecord DESCLINE\n  DESCTEXT \"" + l + "\"\n  in DESCRIPS SC_ORDERS\n";
    return d;
}

// ORDERS's description typed on: screen 2, Shift-Tab into the window (row 14 on), the
// keys, F9 stores the screen, Esc on screen 1.
struct Described {
    KefuRun run;
    std::vector<std::string> stored;
};
Described describe(const std::vector<std::string>& lines, const std::string& keys) {
    Described d;
    // Shift-Tab from the first field goes back into the description window, where the keys of the
    // test begin on the first line.
    d.run = run_kefu("1", "PDSCHEMA", "ORDERS<Enter><S-Tab>" + keys + "<F9><Esc>",
                     orders_described(lines));
    // The lines are read back from the dictionary in set order, so the tests compare what was
    // stored and not merely what the screen showed.
    d.stored = members(d.run.after, "DESCRIPS",
                       key_of(d.run.after, "PDSCHEMA", "PDSCNAME", "ORDERS"), "DESCTEXT");
    return d;
}

// Both ends are included, so 1 to 50 gives fifty lines, L1 to L50.
std::vector<std::string> numbered_lines(int from, int to) {
    std::vector<std::string> v;
    for (int i = from; i <= to; ++i)
        v.push_back("L" + std::to_string(i));
    return v;
}

TEST(KefuDescription, ACharacterThatCannotBePlacedIsRefusedAndTheLineStaysWhole) {
    // A line-filling word, and a line of words while row 50 is in use: typing at the
    // start would push the last character out; the key is refused with one beep.
    const std::string word = std::string(63, 'A') + "Z";
    std::string words;
    // Twelve rounds of five characters give 60, and LAST brings the line to 64, the same length as
    // the single word.
    while (words.size() < 60)
        words += "WORD ";
    words += "LAST"; // 64 characters
    // With fifty lines every row is in use, so there is no room to open a new line for a word that
    // wraps.
    std::vector<std::string> full = numbered_lines(1, 50);
    full[0] = words;
    const struct { std::vector<std::string> lines; } cases[] = {{{word}}, {full}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        Described d = describe(c.lines, "<Home>x<snap typed>");
        ASSERT_EQ(d.run.result.exit_code, 0) << d.run.result.err;
        // The stored lines must equal the ones given, so neither the x nor a shortened line may be
        // saved.
        EXPECT_EQ(d.stored, c.lines);
        EXPECT_EQ(d.run.result.beeps().size(), 1u);
        EXPECT_EQ(trimmed_row(d.run.result.screen("typed"), 14), "    " + c.lines[0]);
    }
    // At the end of the word the typed character is refused as well.
    Described end = describe({word}, "<End>x");
    EXPECT_EQ(end.stored, std::vector<std::string>{word});
    EXPECT_EQ(end.run.result.beeps().size(), 1u);
}

TEST(KefuDescription, AWrapThatOpensALineDrawsTheLinesBelowAgain) {
    // Line 2 has no room for the wrapped word: a line opens under line 1 and the
    // lines below move down on the screen too.
    const std::string first = std::string(58, 'A') + " BBBBB", second(60, 'C');
    const std::string kept = std::string(58, 'A') + " "; // the blank before the word stays
    Described d = describe({first, second, "THIRD"}, "<End>x<snap wrapped>");
    ASSERT_EQ(d.run.result.exit_code, 0) << d.run.result.err;
    EXPECT_EQ(d.stored, (std::vector<std::string>{kept, "BBBBBx", second, "THIRD"}));
    const std::string screen = d.run.result.screen("wrapped");
    // The row is compared without its trailing blanks; that the blank before the word survives is
    // seen in the stored lines.
    EXPECT_EQ(trimmed_row(screen, 14), "    " + std::string(58, 'A'));
    EXPECT_EQ(trimmed_row(screen, 15), "    BBBBBx");
    EXPECT_EQ(trimmed_row(screen, 16), "    " + second);
    EXPECT_EQ(trimmed_row(screen, 17), "    THIRD");
}

TEST(KefuDescription, AWrappedWordFillsTheNextLineExactlyOrOpensOne) {
    // The word BBBBBx (6 cells) and its blank fit a next line of 58 characters, which
    // then holds exactly 65; a next line of 59 has one cell too few.
    const std::string first = std::string(58, 'A') + " BBBBB", kept = std::string(58, 'A') + " ";
    // With 58 characters the sum is 6 + 1 + 58 = 65 and the word joins the line; with 59 it is 66
    // and a new line opens. The two cases stand on either side of the limit.
    const struct {
        int next;
        std::vector<std::string> stored;
    } cases[] = {
        {58, {kept, "BBBBBx " + std::string(58, 'C')}},
        {59, {kept, "BBBBBx", std::string(59, 'C')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        Described d =
            describe({first, std::string(static_cast<std::size_t>(c.next), 'C')}, "<End>x");
        ASSERT_EQ(d.run.result.exit_code, 0) << d.run.result.err;
        EXPECT_EQ(d.stored, c.stored);
        // A wrap places the typed character, so unlike a refused key it must not beep.
        EXPECT_TRUE(d.run.result.beeps().empty());
    }
}

TEST(KefuDescription, CtrlLOnTheLastLineMovesUpToTheNewLastLine) {
    // The two Downs reach THREE, which Ctrl-L deletes. The Q then shows where the cursor went: to
    // the start of TWO, where it is inserted in front and overwrites nothing.
    Described d = describe({"ONE", "TWO", "THREE"}, "<Down><Down><C-L>Q");
    ASSERT_EQ(d.run.result.exit_code, 0) << d.run.result.err;
    EXPECT_EQ(d.stored, (std::vector<std::string>{"ONE", "QTWO"}));
    EXPECT_TRUE(d.run.result.beeps().empty());
}
