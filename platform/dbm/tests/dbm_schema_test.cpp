// The schema table: every name the programs pass resolves, items fit their
// records without overlapping, sort keys are items of the member types, and
// the sizes others code against agree with the table.
#include <gtest/gtest.h>
#include <set>

#include "platform/dbm/dbm_schema.h"
#include "platform/dbm/layout.h"

namespace {

using namespace plat::dbm;
namespace L = plat::dbm::layout;

TEST(Schema, TheFirstGenerationNameTableResolves) {
    const char* items[] = {"DSNAME",   "DIREF",    "DESCTEXT", "EDCOMP",  "EDKEY",
                           "EDREF",    "EDROLE",   "ENREF",    "ENNAME",  "REREF",
                           "RENAME",   "RLNAME",   "RLREF",    "RLSTATE", "RLNORMLV",
                           "RLKEYCNT", "RLFLDCNT", "RLNSET",   "RLRFREF", "RLRFCOMP"};
    const char* sets_[] = {"DESCRIPS", "DIREFS", "DSLINKS",  "DSNAMES",  "EDINUM",
                           "EDIORDER", "EDISYN", "ENTITIES", "ENTDERIV", "ENTREFS",
                           "LDSDIAGS", "RAWSYN", "RELFROM",  "RELNAMES", "RELREFS",
                           "RELTO",    "RFCOMS", "RFEORDER", "RLNBACK",  "RLNFROM",
                           "RLNREFS",  "RLNSYN", "RLNTO",    "RLNTYPE",  "$SYSSET"};
    // Only the lookup by name is tested here; which record or set a name leads to does not matter.
    for (const char* i : items)
        EXPECT_TRUE(find_item(i)) << i;
    for (const char* s : sets_)
        EXPECT_TRUE(find_set(s)) << s;
}

TEST(Schema, ItemsFitTheirRecordsAndDoNotOverlap) {
    // The set lives across all record types because find_item takes a name without its record, so
    // an item name must be unique in the whole schema.
    std::set<std::string_view> names;
    for (const RecordDef& r : record_types()) {
        EXPECT_LE(r.name.size(), 8u) << r.name;
        // One flag for each byte of the record; an item that meets a flag already set overlaps an
        // earlier one.
        std::vector<bool> used(r.size, false);
        for (const ItemDef& it : r.items) {
            EXPECT_TRUE(names.insert(it.name).second) << "item name used twice: " << it.name;
            EXPECT_LE(it.name.size(), 8u) << it.name;
            EXPECT_LE(it.offset + it.span(), r.size) << r.name << "." << it.name;
            for (std::uint16_t e = 0; e < it.count; ++e)
                for (std::uint16_t b = 0; b < it.size(); ++b) {
                    // Element e starts e strides after the item's offset. With offset 10, stride
                    // 6, e = 2 and b = 1 the byte is 10 + 12 + 1 = 23. Bytes between the size and
                    // the stride are not marked, so other items may lie there.
                    std::size_t at = it.offset + e * it.stride + b;
                    // The span check above has already reported such an item; skipping the byte
                    // keeps the index inside used.
                    if (at >= r.size) continue;
                    EXPECT_FALSE(used[at]) << r.name << "." << it.name << " overlaps at " << at;
                    used[at] = true;
                }
        }
    }
}

TEST(Schema, SetsAreWellFormed) {
    // Set ids count from 1, so the last valid id equals the number of sets.
    for (std::size_t i = 1; i <= sets().size(); ++i) {
        SetId s = static_cast<SetId>(i);
        const SetDef& d = set_def(s);
        EXPECT_LE(d.name.size(), 8u) << d.name;
        EXPECT_FALSE(find_type(d.name)) << d.name << " is also a record type";
        // Holds in both directions: a sorted set must have a key, and a set in any other order
        // must have none.
        EXPECT_EQ(d.order == SetOrder::Sorted, !d.key.empty()) << d.name;
        EXPECT_TRUE(d.system_owned || d.any_owner || !d.owners.empty()) << d.name;
        for (std::string_view o : d.owners)
            EXPECT_TRUE(find_type(o)) << d.name << " owner " << o;
        for (std::string_view m : d.members)
            EXPECT_TRUE(find_type(m)) << d.name << " member " << m;
        for (const KeyPart& k : d.key) {
            // A key part may name no item, and then there is nothing to look up.
            if (k.item.empty()) continue;
            auto item = find_item(k.item);
            ASSERT_TRUE(item) << d.name << " key " << k.item;
            // The sort key is taken from the member's data, so the item has to belong to a type
            // the set accepts as a member.
            EXPECT_TRUE(can_be_member(s, item->type)) << d.name << " key " << k.item;
        }
    }
}

TEST(Schema, SizesOthersCodeAgainst) {
    // The lookup result is used unchecked, here and in the offset helper below, so the names
    // passed must exist in the schema.
    auto size = [](const char* t) { return record_def(*find_type(t)).size; };
    EXPECT_EQ(size("PDRECORD"), 82);
    EXPECT_EQ(size("PDGROUP"), 76);
    EXPECT_EQ(size("PDEXTEN"), 76);
    EXPECT_EQ(size("SYSPARAM"), 72);
    EXPECT_EQ(size("RFE"), 1442);
    EXPECT_EQ(size("DESCLINE"), 66);
    EXPECT_EQ(size("PDKUSAGE"), 2);
    auto at = [](const char* i) { return find_item(i)->item->offset; };
    EXPECT_EQ(at("PDRREF"), 0);
    EXPECT_EQ(at("PDRHSTRY"), 40);
    EXPECT_EQ(at("PDRWORK"), 42);
    EXPECT_EQ(at("SYSVAL"), 6);
    EXPECT_EQ(at("PDXVALUE"), 10);
    EXPECT_EQ(at("PDSCTYPE"), 34);
    EXPECT_EQ(at("PDFNAME"), 24);
    EXPECT_EQ(at("RFNAME"), 182);
    EXPECT_EQ(at("RFMARK4"), 1382);
    // RLNAME must follow directly after the two bytes of RLNSET. The 34 bytes of the key then
    // start at RLNSET and leave 34 - 2 = 32 for the name.
    EXPECT_EQ(at("RLNAME"), at("RLNSET") + 2); // the RLNTYPE key as one piece
    EXPECT_EQ(L::kRlnTypeKeySize, 34u);
}

} // namespace
