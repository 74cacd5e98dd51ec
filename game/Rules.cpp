// The built-in level and the fall-back rule set.
#include "game/Rules.h"

namespace {

constexpr TLevelRules MakeDefaultLevel() {
    TLevelRules level;
    for (int h = 1; h <= 4; ++h)  // left: the handle's own row
        for (int c = 1; c <= 4; ++c) level[h](h, c) = 1;
    for (int h = 5; h <= 8; ++h)  // right: the row, alternating
        for (int c = 1; c <= 4; ++c) level[h](h - 4, c) = (c % 2 == 1) ? 1 : -1;
    for (int h = 9; h <= 12; ++h)  // top: a diagonal, shifted one column per handle
        for (int r = 1; r <= 4; ++r) level[h](r, (r - 1 + h - 9) % 4 + 1) = 1;
    for (int h = 13; h <= 16; ++h)  // bottom: the handle's own column
        for (int r = 1; r <= 4; ++r) level[h](r, h - 12) = 1;
    return level;
}

}  // namespace

constinit const TLevelRules DefaultLevel = MakeDefaultLevel();

TRuleSet FallbackRuleSet() {
    TRuleSet set{};
    set[1] = DefaultLevel;
    return set;
}
