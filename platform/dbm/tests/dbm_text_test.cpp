// The dictionary text form: canonical dumps, order by "at", code page 437,
// relation field entries, areas only "raw" can say, and the loader's errors.
#include <cctype>
#include <gtest/gtest.h>

#include "platform/dbm/dbm_check.h"
#include "platform/dbm/dbm_engine.h"
#include "platform/dbm/layout.h"
#include "platform/dbm/tests/dbm_testing.h"

namespace {

using namespace dbmtest;
using namespace plat::dbm;

// Loads the text, dumps it, loads that dump into a second dictionary and dumps again. Equal dumps
// show that the loader reads back what the dump writes and that the form is stable. The first dump
// is returned for the caller's own checks.
std::string roundtrip(const std::string& text) {
    TempDir dir;
    make_dictionary(dir / "a.db", text);
    std::string first = dump_of(dir / "a.db");
    make_dictionary(dir / "b.db", first);
    std::string second = dump_of(dir / "b.db");
    EXPECT_EQ(first, second);
    return first;
}

TEST(TextForm, FixtureAndDemoDumpCanonically) {
    roundtrip(fixture("fixture_small.txt"));
    std::string demo = roundtrip(read_file(source_file("data/demo/dictionary.txt")));
    // Two nearly empty dumps would also be equal, so the size shows that the demo's records really
    // came through.
    EXPECT_GT(demo.size(), 1000u);
}

TEST(TextForm, DumpShowsItemsPlacesAndCharacters) {
    // The raw string hands the backslashes to the loader untouched, so its own escapes are tested.
    // REXCLG stands before RENAME on purpose, to show that the dump puts items in an order of its
    // own.
    std::string text = R"(dictionary 1
record PDSCHEMA S
  PDSCNAME "CAFÉ"
  in PDSNAMES
record PDRECORD R
  PDRNAME "A\"B\\C"
  PDRWORK -3
  PDROPMAS "Y"
  in PDRECS S
record RELSHIP X
  REXCLG "\x13"
  RENAME "Ünter"
record RELATION N
  RLNAME "ORDER"
record RFE F
  entry "    1" "NO" 7 "K" "" " " "f"
  in RFEORDER N
)";
    // Labels S, R, X, N and F come back as the keys 1 to 5, in the order of the text. RENAME now
    // precedes REXCLG, and the RFEORDER membership gains the "at 1" that the input left out.
    std::string want = "dictionary 1\n"
                       "\nrecord PDSCHEMA 1\n  PDSCNAME \"CAFÉ\"\n  in PDSNAMES\n"
                       "\nrecord PDRECORD 2\n  PDRNAME \"A\\\"B\\\\C\"\n  PDRWORK -3\n"
                       "  PDROPMAS \"Y\"\n  in PDRECS 1\n"
                       "\nrecord RELSHIP 3\n  RENAME \"Ünter\"\n  REXCLG \"\\x13\"\n"
                       "\nrecord RELATION 4\n  RLNAME \"ORDER\"\n"
                       "\nrecord RFE 5\n  entry \"    1\" \"NO\" 7 \"K\" \"\" \" \" \"f\"\n"
                       "  in RFEORDER 4 at 1\n";
    EXPECT_EQ(roundtrip(text), want);
    // É is byte 90h in code page 437.
    TempDir dir;
    make_dictionary(dir / "d.db", text);
    std::string error;
    auto e = Engine::open((dir / "d.db").string(), error);
    ASSERT_TRUE(e) << error;
    // The find comes first because the item below is read from the set's current member. Status 0
    // means success.
    ASSERT_EQ(dml(*e).FINDFIRSTMEMBER("PDSNAMES"), 0);
    std::uint8_t name[34];
    ASSERT_EQ(dml(*e).GETMEMBERITEM("PDSCNAME,PDSNAMES", name), 0);
    // É takes two bytes in UTF-8 but one in code page 437, so the length is 4 and not 5, and É is
    // the byte at index 4, after the length byte and C, A, F.
    EXPECT_EQ(name[0], 4);
    EXPECT_EQ(name[4], 0x90);
}

TEST(TextForm, AtOrdersInsertionSetsAndEqualKeys) {
    std::string text = R"(dictionary 1
record PDRECORD R
  PDRNAME "R"
record PDGROUP A
  PDGNAME "FILLER"
  PDGREF "    1"
  in PDGROUPS R at 3
  in PDGNAMES R at 2
record PDGROUP B
  PDGNAME "FILLER"
  PDGREF "    2"
  in PDGROUPS R at 1
  in PDGNAMES R at 1
record PDGROUP C
  PDGNAME "AAA"
  in PDGROUPS R at 2
  in PDGNAMES R
)";
    // R, A, B and C get the keys 1 to 4. PDGROUPS follows "at" alone: B, C, A. PDGNAMES sorts by
    // name first: AAA of C, then the two FILLER, with B (at 1) before A (at 2). The dump writes
    // places in the whole set, so B becomes at 2 and A at 3.
    std::string d = roundtrip(text);
    // Insertion order by "at"; equal keys by "at"; a key of its own needs none.
    EXPECT_NE(d.find("record PDGROUP 2\n  PDGREF \"    1\"\n  PDGNAME \"FILLER\"\n"
                     "  in PDGROUPS 1 at 3\n  in PDGNAMES 1 at 3\n"),
              std::string::npos)
        << d;
    EXPECT_NE(d.find("in PDGROUPS 1 at 1\n  in PDGNAMES 1 at 2\n"), std::string::npos) << d;
    // AAA is the only key of its value in PDGNAMES, so sorting alone fixes its place and no "at"
    // is written. PDGROUPS is not sorted by a key, so there the place stays.
    EXPECT_NE(d.find("PDGNAME \"AAA\"\n  in PDGROUPS 1 at 2\n  in PDGNAMES 1\n"), std::string::npos)
        << d;
}

TEST(TextForm, AreasTheItemsCannotSayAreDumpedRaw) {
    TempDir dir;
    make_dictionary(dir / "d.db", "dictionary 1\nrecord PDGROUP G\n  PDGNAME \"AB\"\n");
    {
        // The inner block ends the life of the read-write store before dump_of opens the same
        // file.
        std::string error;
        auto st = Store::open((dir / "d.db").string(), Store::Mode::ReadWrite, error);
        ASSERT_TRUE(st) << error;
        auto r = st->record(1);
        ASSERT_TRUE(r);
        // kPdgName is the offset of the length byte, which holds 2 here: A and B are at +1 and +2,
        // so +3 is past the text. Written as PDGNAME "AB" the record would lose the Z, hence the
        // raw line.
        r->data[layout::kPdgName + 3] = 'Z'; // a character after the text's length
        st->update_record(1, r->data);
    }
    std::string d = roundtrip(dump_of(dir / "d.db"));
    // The searched digits end with the length 02, 41 for A and the first digit of 42 for B.
    EXPECT_NE(d.find("  raw 00000000000002414"), std::string::npos) << d;
    make_dictionary(dir / "e.db", d);
    std::string error;
    auto st = Store::open((dir / "e.db").string(), Store::Mode::ReadOnly, error);
    ASSERT_TRUE(st);
    // The Z has survived dump and load, so raw restores the area's bytes and not just its items.
    EXPECT_EQ(st->record(1)->data[layout::kPdgName + 3], 'Z');
}

struct BadText {
    std::string text;
    const char* message; // part of the error, after "fixture:LINE: "
    int line;
};

// GoogleTest finds this overload through the namespace of BadText, so it has to stay beside the
// type. Without it a failing case would be shown as the bytes of the struct.
void PrintTo(const BadText& b, std::ostream* os) {
    *os << b.message;
}

class LoaderErrors : public ::testing::TestWithParam<BadText> {};

TEST_P(LoaderErrors, Refused) {
    const BadText& b = GetParam();
    TempDir dir;
    std::string error;
    auto st = Store::create((dir / "x.db").string(), error);
    ASSERT_TRUE(st);
    ASSERT_FALSE(text::load_into(*st, b.text, "fixture", error));
    EXPECT_NE(error.find("fixture:" + std::to_string(b.line) + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(b.message), std::string::npos) << error;
    EXPECT_EQ(st->record_count(), 0u);
}

// Each row breaks one rule, often just past its limit: 32 characters where 31 fit, 40000 where
// 32767 is the highest value, "at 0" where places start at 1. Lines count from 1, with the
// "dictionary" line as the first.
INSTANTIATE_TEST_SUITE_P(
    Table, LoaderErrors,
    ::testing::Values(
        BadText{"record LDSDIAG\n", "must begin with", 1},
        BadText{"dictionary 2\n", "version 2", 1},
        BadText{"dictionary 1\nrecord NOTYPE\n", "no record type NOTYPE", 2},
        BadText{"dictionary 1\nrecord LDSDIAG\n  ENNAME \"X\"\n", "has no item ENNAME", 3},
        BadText{"dictionary 1\nrecord LDSDIAG\n  LDNAME \"" + std::string(32, 'A') + "\"\n",
                "at most 31 characters", 3},
        BadText{"dictionary 1\nrecord ENTITY\n  ENWORK 40000\n", "-32768 to 32767", 3},
        BadText{"dictionary 1\nrecord ENTITY\n  ENOPMAS \"YY\"\n", "holds 1 characters", 3},
        BadText{"dictionary 1\nrecord ENTITY\n  ENNAME 5\n", "quoted text", 3},
        BadText{"dictionary 1\nrecord ENTITY\n  ENNAME \"A\n", "not closed", 3},
        BadText{"dictionary 1\nrecord ENTITY\n  ENNAME \"A\\q\"\n", "unknown escape", 3},
        BadText{"dictionary 1\nrecord ENTITY\n  ENNAME \"€\"\n", "code page 437", 3},
        BadText{"dictionary 1\nrecord ENTITY\n  in ENTITIES\n", "needs its owner", 3},
        BadText{"dictionary 1\nrecord ENTITY E\n  in ENTREFS E\n", "system-owned", 3},
        BadText{"dictionary 1\nrecord ENTITY\n  in ENTITIES NOBODY\n", "no record labelled", 3},
        BadText{"dictionary 1\nrecord ENTITY E\nrecord ENTITY X\n  in ENTITIES E\n",
                "cannot own ENTITIES", 4},
        BadText{"dictionary 1\nrecord ENTITY\n  in PDRREFS\n", "not a member type", 3},
        BadText{"dictionary 1\nrecord ENTITY A\nrecord ENTITY A\n", "used twice", 3},
        BadText{"dictionary 1\nrecord ENTITY 0\n", "1 to 65535", 2},
        BadText{"dictionary 1\nrecord LDSDIAG D\nrecord LDSDIAG E\nrecord ENTITY\n"
                "  in ENTITIES D\n  in ENTITIES E\n",
                "already a member of ENTITIES", 6},
        BadText{"dictionary 1\nrecord ENTITY\n  entry \"1\"\n", "has no entries", 3},
        BadText{"dictionary 1\nrecord RFE\n  entry \"1\" \"N\"\n", "an entry has 7 values", 3},
        BadText{"dictionary 1\nrecord RFE\n  RFITEMS 3\n", "written as entry lines", 3},
        BadText{"dictionary 1\nrecord ENTITY\n  in ENTREFS at 0\n", "N from 1", 3},
        BadText{"dictionary 1\nrecord ENTITY\n  raw 00\n", "raw needs 43 bytes", 3},
        BadText{"dictionary 1\n  ENNAME \"X\"\n", "outside a record", 2}),
    [](const ::testing::TestParamInfo<BadText>& info) {
        // GoogleTest wants unique test names without blanks or punctuation. The index makes them
        // unique, and the letters and digits of the message make them readable: "version 2" at
        // index 1 becomes 1_version2.
        std::string name;
        for (char c : std::string(info.param.message))
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return std::to_string(info.index) + "_" + name;
    });

TEST(TextForm, UniqueSetsRefuseEqualKeys) {
    TempDir dir;
    std::string error;
    auto st = Store::create((dir / "x.db").string(), error);
    // Either record would load alone. It is the second membership in V0300 with SYSKEY "A" that
    // must be refused.
    ASSERT_FALSE(text::load_into(*st,
                                 "dictionary 1\nrecord SYSPARAM\n  SYSKEY \"A\"\n  in V0300\n"
                                 "record SYSPARAM\n  SYSKEY \"A\"\n  in V0300\n",
                                 "fixture", error));
    EXPECT_NE(error.find("same key in a unique set"), std::string::npos) << error;
}

TEST(TextForm, LabelsAndKeysMix) {
    std::map<std::string, DBKEY> labels;
    TempDir dir;
    make_dictionary(dir / "d.db",
                    "dictionary 1\nrecord LDSDIAG D\nrecord ENTITY 1\n  in ENTITIES D\n"
                    "record ENTITY\n  in ENTITIES D\n",
                    &labels);
    // The numbered record keeps its key; the others take the lowest free ones.
    EXPECT_EQ(labels["1"], 1);
    // D stands first in the text but gets key 2, because key 1 is claimed by the later "record
    // ENTITY 1". Written numbers must therefore be reserved before free keys are given out. The
    // unlabelled ENTITY gets 3.
    EXPECT_EQ(labels["D"], 2);
    CheckReport rep;
    std::string error;
    auto st = Store::open((dir / "d.db").string(), Store::Mode::ReadOnly, error);
    rep = check_dictionary(*st);
    EXPECT_TRUE(rep.ok());
    EXPECT_EQ(rep.records, 3u);
    EXPECT_EQ(rep.memberships, 2u);
    // D owns both memberships but is a member of no set itself, and owning does not count as being
    // connected.
    EXPECT_EQ(rep.unconnected, std::vector<DBKEY>{2});
}

} // namespace
