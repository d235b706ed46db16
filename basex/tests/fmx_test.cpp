// In-process tests of the frame's table and line readers: field tables from their
// lists, and the S1/S2 lines of PARAMS.DAT.
#include "basex/DSX999.h"
#include "basex/FMX000.h"
#include "basex/tests/basex_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using basextest::BasexTest;

class FmxTables : public BasexTest {};

std::string entries(const FIELDTABLE& t, int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
        std::int16_t row, column, length;
        bool required;
        FMX_GETFIELD(t, static_cast<std::int16_t>(i), row, column, length, required);
        s += "(" + std::to_string(row) + "," + std::to_string(column) + "," +
             std::to_string(length) + "," + (required ? "r" : "-") + ")";
    }
    return s;
}

TEST_F(FmxTables, FieldTableFromItsLists) {
    struct Case {
        const char *rows, *columns, *lengths, *flags;
        int count, shown;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"03,05", "34,34", "08,08", "00,00", 2, 2, "(3,34,8,-)(5,34,8,-)"},
        {"03,05", "34,34", "08,08", "00,01", 2, 2, "(3,34,8,-)(5,34,8,r)"},
        // Count 0 still fills entry 1.
        {"07", "10", "20", "01", 0, 1, "(7,10,20,r)"},
        // Lists shorter than the count: a number a list does not hold in full is 0.
        {"03,05,0", "34", "08,08,08", "1", 3, 3, "(3,34,8,-)(5,0,8,-)(0,0,8,-)"},
        {"", "", "", "", 2, 2, "(0,0,0,-)(0,0,0,-)"},
    };
    for (const Case& c : cases) {
        FIELDTABLE t{};
        FMX_FIELDTABLE(c.rows, c.columns, c.lengths, c.flags, t,
                       static_cast<std::int16_t>(c.count));
        EXPECT_EQ(entries(t, c.shown), c.want) << c.rows;
    }
}

TEST_F(FmxTables, FieldTableNeverWritesPast30Entries) {
    std::string rows, columns;
    for (int i = 1; i <= 40; ++i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        rows += n + ",";
        columns += "11,";
    }
    struct {
        FIELDTABLE table{};
        FIELDENTRY guard{-1, -1, -1, -1};
    } held;
    FMX_FIELDTABLE(rows, columns, rows, columns, held.table, 40);
    EXPECT_EQ(held.table[29].row, 30);
    EXPECT_EQ(held.table[29].column, 11);
    EXPECT_EQ(held.guard.row, -1);
    EXPECT_EQ(held.guard.required, -1);
    // Entries outside 1..30 read as zeros.
    std::int16_t row = 9, column = 9, length = 9;
    bool required = true;
    FMX_GETFIELD(held.table, 31, row, column, length, required);
    EXPECT_EQ(row + column + length, 0);
    EXPECT_FALSE(required);
}

TEST_F(FmxTables, CheckRequiredWithEveryRequiredFieldFilled) {
    FIELDTABLE t{};
    FMX_FIELDTABLE("03,05,07", "01,01,01", "05,05,05", "01,00,01", t, 3);
    FIELDFLAGS filled{};
    filled[0] = filled[2] = true;
    EXPECT_EQ(FMX_CHECKREQUIRED(t, filled, 3), 99);
}

TEST_F(FmxTables, ColourLines) {
    struct Case {
        std::string line;
        std::vector<int> slots; // 0..17 afterwards, from all slots 200
    };
    auto with = [](std::initializer_list<std::pair<int, int>> set) {
        std::vector<int> v(DSX_COLOURSLOTS, 200);
        for (auto [s, a] : set)
            v[static_cast<std::size_t>(s)] = a;
        return v;
    };
    const std::vector<Case> cases = {
        {"S1 001 002 003 004 005 006 007 008 009",
         with({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}})},
        {"S2\t001 002 003 004 005 006 007 008 255",
         with({{9, 1}, {10, 2}, {11, 3}, {12, 4}, {13, 5}, {14, 6}, {15, 7}, {16, 8}, {17, 255}})},
        {"S1   010 011", with({{0, 10}, {1, 11}})},
        {"S1 010 01", with({{0, 10}})},
        {"S1 300", with({{0, 300 & 0xFF}})},
        {"S1 0:0", with({{0, 100}})}, // no test that the characters are digits
        {"S1", with({})},
        {"S3 001 002", with({})},
        {"s1 001 002", with({})},
    };
    for (const Case& c : cases) {
        for (int s = 0; s < DSX_COLOURSLOTS; ++s)
            DSX_SETCOLOUR(200, static_cast<std::int16_t>(s));
        FMX_COLOURLINE(c.line);
        std::vector<int> got;
        for (int s = 0; s < DSX_COLOURSLOTS; ++s) {
            std::uint8_t a = 0;
            DSX_GETCOLOUR(static_cast<std::int16_t>(s), a);
            got.push_back(a);
        }
        EXPECT_EQ(got, c.slots) << c.line;
    }
}

} // namespace
