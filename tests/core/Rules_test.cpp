// Rule types: their byte layout, the built-in level and the fall-back set.
#include "game/Rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

// Reinterprets the rule set as raw bytes, so the layout tests can check every byte of its storage
// against an expected position and value.
const unsigned char* Bytes(const TRuleSet& set) {
    return reinterpret_cast<const unsigned char*>(&set);
}

// Each cell's byte lies at (level-1)*256 + (handle-1)*16 + (row-1)*4 + (column-1). For example,
// level 37, handle 9, row 3, column 2 gives 9216+128+8+1 = 9353, and level 64, handle 16, row 4,
// column 4 gives 16383, the last of 16384 bytes.
TEST(RuleSetLayout, ValueLiesAtItsFileOffset) {
    struct Row {
        int Offset, Level, Handle, R, C;
        std::int8_t Value;
        // Byte is the stored form of Value: two's complement, so -1 is 0xFF and -128 is 0x80.
        unsigned char Byte;
    };
    const Row rows[] = {
        {0, 1, 1, 1, 1, 3, 0x03},
        {21, 1, 2, 2, 2, -1, 0xFF},
        {256, 2, 1, 1, 1, 127, 0x7F},
        {16383, 64, 16, 4, 4, -128, 0x80},
        {(37 - 1) * 256 + (9 - 1) * 16 + (3 - 1) * 4 + (2 - 1), 37, 9, 3, 2, 8, 0x08},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Offset);
        // Value-initialised, so every byte is zero and only the one written cell may differ.
        TRuleSet set{};
        set[row.Level][row.Handle](row.R, row.C) = row.Value;
        // ASSERT stops at the first wrong byte instead of reporting thousands of failures.
        for (int i = 0; i < 16384; ++i)
            ASSERT_EQ(Bytes(set)[i], i == row.Offset ? row.Byte : 0) << "byte " << i;
    }
}

// A copy matches byte for byte, and changing one cell in the last level makes operator== report a
// difference.
TEST(RuleSetLayout, CopyAndEqualityAreAllBytes) {
    TRuleSet a{};
    a[64][16](4, 4) = 5;
    TRuleSet b = a;
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(a, b);
    b[64][16](4, 4) = -5;
    EXPECT_NE(a, b);
}

// Handle 1 to 16, rows 1 to 4 separated by "|", each row from column 1 to column 4.
const char* const DefaultTable[16] = {
    "1 1 1 1 | 0 0 0 0 | 0 0 0 0 | 0 0 0 0",
    "0 0 0 0 | 1 1 1 1 | 0 0 0 0 | 0 0 0 0",
    "0 0 0 0 | 0 0 0 0 | 1 1 1 1 | 0 0 0 0",
    "0 0 0 0 | 0 0 0 0 | 0 0 0 0 | 1 1 1 1",
    "1 -1 1 -1 | 0 0 0 0 | 0 0 0 0 | 0 0 0 0",
    "0 0 0 0 | 1 -1 1 -1 | 0 0 0 0 | 0 0 0 0",
    "0 0 0 0 | 0 0 0 0 | 1 -1 1 -1 | 0 0 0 0",
    "0 0 0 0 | 0 0 0 0 | 0 0 0 0 | 1 -1 1 -1",
    "1 0 0 0 | 0 1 0 0 | 0 0 1 0 | 0 0 0 1",
    "0 1 0 0 | 0 0 1 0 | 0 0 0 1 | 1 0 0 0",
    "0 0 1 0 | 0 0 0 1 | 1 0 0 0 | 0 1 0 0",
    "0 0 0 1 | 1 0 0 0 | 0 1 0 0 | 0 0 1 0",
    "1 0 0 0 | 1 0 0 0 | 1 0 0 0 | 1 0 0 0",
    "0 1 0 0 | 0 1 0 0 | 0 1 0 0 | 0 1 0 0",
    "0 0 1 0 | 0 0 1 0 | 0 0 1 0 | 0 0 1 0",
    "0 0 0 1 | 0 0 0 1 | 0 0 0 1 | 0 0 0 1",
};

// Reads 16 whitespace-separated integers row by row and narrows each to int8. A failed read leaves
// a 0 in the cell and fails the test through the stream check, but the matrix is still returned.
TRuleMatrix ParseMatrix(const std::string& text) {
    std::istringstream in(text);
    TRuleMatrix m;
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            int v = 0;
            in >> v;
            m(r, c) = static_cast<std::int8_t>(v);
        }
        std::string bar;
        // Skips the "|" token between rows. After row 4 there is none, so nothing is read.
        if (r < 4) in >> bar;
    }
    // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(in) << text;
    return m;
}

TEST(DefaultLevel, MatchesTheTable) {
    for (int h = 1; h <= 16; ++h) {
        const TRuleMatrix expected = ParseMatrix(DefaultTable[h - 1]);
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 4; ++c)
                EXPECT_EQ(DefaultLevel[h](r, c), expected(r, c))
                    << "handle " << h << " row " << r << " column " << c;
    }
}

// Level 1 must equal the built-in level. Bytes 256 onward, which are levels 2 to 64, must all be
// zero.
TEST(FallbackRuleSet, IsDefaultLevelThenZeros) {
    const TRuleSet set = FallbackRuleSet();
    EXPECT_EQ(set[1], DefaultLevel);
    for (int i = 256; i < 16384; ++i) ASSERT_EQ(Bytes(set)[i], 0) << "byte " << i;
}

}  // namespace
