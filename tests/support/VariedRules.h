// A rule set whose neighbouring levels differ in every cell, and by sign in most: a level
// step rewrites every caption of the editor and most colours.
#pragma once

#include "game/Rules.h"

#include <cstdint>

inline TRuleSet VariedRules(int seed) {
    TRuleSet set{};
    for (int l = 1; l <= 64; ++l)
        for (int h = 1; h <= 16; ++h)
            for (int r = 1; r <= 4; ++r)
                for (int c = 1; c <= 4; ++c)
                    set[l][h](r, c) = static_cast<std::int8_t>((seed + l * 7 + h + r * 4 + c) % 19 - 9);
    return set;
}
