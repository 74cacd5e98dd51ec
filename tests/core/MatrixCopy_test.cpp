// Matrix transforms and the copy of a matrix from one handle's place to another's.
#include "editor/MatrixCopy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>

namespace {

// Four rows of four numbers.
TRuleMatrix M(const std::string& text) {
    // Reads 16 integers row by row into Cells. A missing number leaves 0, and each value is
    // narrowed to int8_t.
    TRuleMatrix m;
    std::istringstream in(text);
    for (auto& row : m.Cells)
        for (auto& v : row) {
            int x = 0;
            in >> x;
            v = static_cast<std::int8_t>(x);
        }
    return m;
}

// Each row starts on a new line, and values print through int because an int8_t would otherwise
// print as a character. Comparing the text gives a readable grid on failure.
std::string Text(const TRuleMatrix& m) {
    std::ostringstream out;
    for (const auto& row : m.Cells) {
        out << "\n";
        for (auto v : row) out << ' ' << int(v);
    }
    return out.str();
}

// A matrix with one value at (row, column) and 0 elsewhere.
TRuleMatrix One(int row, int column, int value) {
    TRuleMatrix m;
    // Indices run from 1 to 4, as every caller here uses them.
    m(row, column) = static_cast<std::int8_t>(value);
    return m;
}

struct THandle {
    int Group, Place;
};

// Handles 1 to 16 come four to a group. For example, handle 10 gives group 9 / 4 + 1 = 3 and place
// 9 % 4 + 1 = 2.
THandle PlaceOf(int handle) { return {(handle - 1) / 4 + 1, (handle - 1) % 4 + 1}; }

// Copies handle `from` to handle `to` in level and returns the target's new matrix.
TRuleMatrix Copy(TLevelRules& level, int from, int to) {
    // Work matrix that CopyHandleMatrix takes; its contents afterwards are not checked.
    TRuleMatrix scratch;
    const THandle s = PlaceOf(from), t = PlaceOf(to);
    CopyHandleMatrix(level, scratch, s.Group, s.Place, t.Group, t.Place);
    // Returns a copy of the target handle's matrix as it is after the copy.
    return level[to];
}

TLevelRules RandomLevel(std::mt19937& gen) {
    // Every cell of every handle is uniform over the full int8_t range.
    std::uniform_int_distribution<int> value(-128, 127);
    TLevelRules level;
    for (auto& m : level.Handles)
        for (auto& row : m.Cells)
            for (auto& v : row) v = static_cast<std::int8_t>(value(gen));
    return level;
}

const TRuleMatrix Sample = M(" 1  2  3  4 "
                             " 5  6  7  8 "
                             " 9 10 11 12 "
                             "13 14 15 16");

TEST(MatrixTransforms, MoveEveryValueWhereTheFormulaSays) {
    struct Case {
        const char* Name;
        void (*Apply)(TRuleMatrix&);
        TRuleMatrix Expected;
    };
    // ShiftMatrix takes columns first and rows second, and both shifts are cyclic: up 3 equals
    // down 1, and left 5 with down 6 equals left 1 with down 2.
    const Case cases[] = {
        {"mirror", MirrorMatrix, M(" 4  3  2  1   8  7  6  5  12 11 10  9  16 15 14 13")},
        {"transpose", TransposeMatrix, M(" 1  5  9 13   2  6 10 14   3  7 11 15   4  8 12 16")},
        {"rows down 1", [](TRuleMatrix& m) { ShiftMatrix(m, 0, 1); },
         M("13 14 15 16   1  2  3  4   5  6  7  8   9 10 11 12")},
        {"rows up 3", [](TRuleMatrix& m) { ShiftMatrix(m, 0, -3); },
         M("13 14 15 16   1  2  3  4   5  6  7  8   9 10 11 12")},
        {"rows up 1", [](TRuleMatrix& m) { ShiftMatrix(m, 0, -1); },
         M(" 5  6  7  8   9 10 11 12  13 14 15 16   1  2  3  4")},
        {"columns right 1", [](TRuleMatrix& m) { ShiftMatrix(m, 1, 0); },
         M(" 4  1  2  3   8  5  6  7  12  9 10 11  16 13 14 15")},
        {"columns left 5, rows down 6", [](TRuleMatrix& m) { ShiftMatrix(m, -5, 6); },
         M("10 11 12  9  14 15 16 13   2  3  4  1   6  7  8  5")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TRuleMatrix m = Sample;
        k.Apply(m);
        EXPECT_EQ(Text(m), Text(k.Expected));
    }
}

// CyclicShift writes a two-row downward shift into a separate result, and Sample must come out
// unchanged.
TEST(MatrixTransforms, CyclicShiftLeavesItsInputAlone) {
    TRuleMatrix result;
    CyclicShift(Sample, result, 0, 2);
    EXPECT_EQ(Text(result), Text(M(" 9 10 11 12  13 14 15 16   1  2  3  4   5  6  7  8")));
    EXPECT_EQ(Text(Sample), Text(M(" 1  2  3  4   5  6  7  8   9 10 11 12  13 14 15 16")));
}

TEST(MatrixCopy, HandleNumbersFollowGroupAndPlace) {
    const struct {
        int Group, Place, Handle;
    } cases[] = {{1, 1, 1}, {1, 4, 4}, {2, 1, 5}, {2, 4, 8}, {3, 2, 10}, {4, 3, 15}, {4, 4, 16}};
    // HandleOf(g, p) = 4(g − 1) + p, so (3, 2) gives 10; it is the inverse of PlaceOf.
    for (const auto& k : cases) EXPECT_EQ(HandleOf(k.Group, k.Place), k.Handle);
}

TEST(MatrixCopy, WorkedExampleLandsWhereTheSideAndPlaceSay) {
    struct Case {
        int From, To;
        TRuleMatrix Source;
        int Row, Column;  // where the value lands
        int Value;
    };
    // Each source has a single nonzero cell, so where that cell lands pins the mapping. The last
    // case copies a handle onto itself holding -128, the lowest int8_t value.
    const Case cases[] = {
        {1, 6, One(2, 2, 3), 3, 3, 3},     // right, place 2: one row down, mirrored
        {1, 10, One(2, 2, 3), 2, 3, 3},    // top, place 2: one row down, transposed
        {1, 15, One(2, 2, 3), 3, 4, 3},    // bottom, place 3: two rows down, mirrored, transposed
        {15, 1, One(3, 4, 3), 2, 2, 3},    // and back
        {1, 2, One(4, 1, 5), 1, 1, 5},     // wrap-around: row 4 comes round to row 1
        {8, 5, One(4, 2, -7), 1, 2, -7},   // right, place 4 to place 1: rows up by 3
        {8, 5, One(1, 3, 9), 2, 3, 9},     // the row that was first moves down to second
        {1, 1, One(3, 4, -128), 3, 4, -128},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "handle " << k.From << " to " << k.To);
        TLevelRules level;
        level[k.From] = k.Source;
        EXPECT_EQ(Text(Copy(level, k.From, k.To)), Text(One(k.Row, k.Column, k.Value)));
    }
}

TEST(MatrixCopy, AHandlesOwnLineBecomesTheTargetsOwnLine) {
    TRuleMatrix ownRow;
    // Handle 1 (group 1, place 1) gets every cell of its row 1 set.
    for (int c = 1; c <= 4; ++c) ownRow(1, c) = 1;
    for (int to = 1; to <= 16; ++to) {
        SCOPED_TRACE(testing::Message() << "to handle " << to);
        TLevelRules level;
        level[1] = ownRow;
        const TRuleMatrix got = Copy(level, 1, to);
        const int p = PlaceOf(to).Place;
        TRuleMatrix expected;
        for (int k = 1; k <= 4; ++k) {
            // Handles 1 to 8 (groups 1 and 2) take row p; handles 9 to 16 take column p.
            if (to <= 8) {
                expected(p, k) = 1;  // left and right: the handle's row
            } else {
                expected(k, p) = 1;  // top and bottom: the handle's column
            }
        }
        EXPECT_EQ(Text(got), Text(expected));
    }
}

TEST(MatrixCopy, OnlyTheTargetChangesAndEveryCellOfItIsOverwritten) {
    // A fixed seed makes the random level the same on every run.
    std::mt19937 gen(20261214);
    TLevelRules level = RandomLevel(gen);
    level[3] = TRuleMatrix{};  // a zero source must still clear the whole target
    const TLevelRules before = level;
    // Every cell of handle 14 must become 0, and every other handle must stay exactly as it was.
    EXPECT_EQ(Copy(level, 3, 14), TRuleMatrix{});
    for (int h = 1; h <= 16; ++h) {
        if (h == 14) continue;
        EXPECT_EQ(level[h], before[h]) << "handle " << h;
    }
}

// Properties over random levels; the seed is printed so a failure can be replayed.
class MatrixCopyProperty : public testing::TestWithParam<unsigned> {};

// Copying each handle onto its own place in turn must leave the whole level unchanged. ASSERT
// stops at the first handle that changes it.
TEST_P(MatrixCopyProperty, CopyOntoItsOwnPlaceChangesNothing) {
    std::mt19937 gen(GetParam());
    TLevelRules level = RandomLevel(gen);
    const TLevelRules before = level;
    for (int h = 1; h <= 16; ++h) {
        Copy(level, h, h);
        ASSERT_EQ(level, before) << "seed " << GetParam() << ", handle " << h;
    }
}

// For every ordered pair of distinct handles, copying back must restore a exactly, and b must keep
// the matrix the first copy gave it.
TEST_P(MatrixCopyProperty, CopyThereAndBackRestoresTheSource) {
    std::mt19937 gen(GetParam());
    const TLevelRules original = RandomLevel(gen);
    for (int a = 1; a <= 16; ++a)
        for (int b = 1; b <= 16; ++b) {
            if (a == b) continue;
            TLevelRules level = original;
            const TRuleMatrix copied = Copy(level, a, b);
            level[a] = TRuleMatrix{};  // what comes back must come from b alone
            Copy(level, b, a);
            ASSERT_EQ(level[a], original[a]) << "seed " << GetParam() << ", " << a << " to " << b << " and back";
            ASSERT_EQ(level[b], copied);
        }
}

// Casting to uint8_t maps -128..127 onto 0..255, so the histogram counts every value. All zeros
// means the target holds the same values, each the same number of times, as the source.
TEST_P(MatrixCopyProperty, CopyKeepsTheValuesOnlyMovingThem) {
    std::mt19937 gen(GetParam());
    const TLevelRules original = RandomLevel(gen);
    for (int a = 1; a <= 16; ++a)
        for (int b = 1; b <= 16; ++b) {
            TLevelRules level = original;
            const TRuleMatrix copied = Copy(level, a, b);
            int histogram[256] = {};
            for (const auto& row : original[a].Cells)
                for (auto v : row) ++histogram[static_cast<std::uint8_t>(v)];
            for (const auto& row : copied.Cells)
                for (auto v : row) --histogram[static_cast<std::uint8_t>(v)];
            for (int n : histogram) ASSERT_EQ(n, 0) << "seed " << GetParam() << ", " << a << " to " << b;
        }
}

// Four fixed seeds, so every property run is repeatable.
INSTANTIATE_TEST_SUITE_P(Seeds, MatrixCopyProperty, testing::Values(1u, 7u, 4242u, 20261214u));

}  // namespace
