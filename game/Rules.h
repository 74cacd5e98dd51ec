// Rule matrices, level rules and rule sets: plain values laid out as in a rule file.
#pragma once

#include <cstdint>
#include <type_traits>

// 4 x 4 signed eighths of a turn, [row 1..4][column 1..4], row by row.
struct TRuleMatrix {
    std::int8_t Cells[4][4] = {};
    constexpr std::int8_t& operator()(int row, int column) { return Cells[row - 1][column - 1]; }
    constexpr std::int8_t operator()(int row, int column) const { return Cells[row - 1][column - 1]; }
    friend bool operator==(const TRuleMatrix&, const TRuleMatrix&) = default;
};

// The 16 handle matrices of one level, [handle 1..16].
struct TLevelRules {
    TRuleMatrix Handles[16] = {};
    constexpr TRuleMatrix& operator[](int handle) { return Handles[handle - 1]; }
    constexpr const TRuleMatrix& operator[](int handle) const { return Handles[handle - 1]; }
    friend bool operator==(const TLevelRules&, const TLevelRules&) = default;
};

// One complete rule set, [level 1..64]; the record of a rule file.
struct TRuleSet {
    TLevelRules Levels[64] = {};
    constexpr TLevelRules& operator[](int level) { return Levels[level - 1]; }
    constexpr const TLevelRules& operator[](int level) const { return Levels[level - 1]; }
    friend bool operator==(const TRuleSet&, const TRuleSet&) = default;
};

static_assert(sizeof(TRuleMatrix) == 16 && std::is_trivially_copyable_v<TRuleMatrix>);
static_assert(sizeof(TLevelRules) == 256 && std::is_trivially_copyable_v<TLevelRules>);
static_assert(sizeof(TRuleSet) == 16384 && std::is_trivially_copyable_v<TRuleSet>);

// The built-in rules that level 1 of a set gets when its file cannot be loaded.
// Constant-initialised, so other static initialisers may use it.
extern const TLevelRules DefaultLevel;

// Level 1 is DefaultLevel, levels 2 to 64 are all 0.
TRuleSet FallbackRuleSet();
