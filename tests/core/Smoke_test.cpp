/*
 * Checks one cell of the built-in level: handle 9, row 2, column 2 holds 1.
 */
#include "game/Rules.h"
#include <gtest/gtest.h>
TEST(Smoke, DefaultLevel) { EXPECT_EQ(DefaultLevel[9](2, 2), 1); }
