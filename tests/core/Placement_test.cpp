/*
 * Checks where PlaceWindow puts a window: the spare width is divided by 4 and the spare height by
 * 5, each truncated toward zero, and the result is then multiplied by 3.
 */
#include "game/Placement.h"

#include <gtest/gtest.h>

TEST(PlaceWindow, ThreeQuartersAcrossThreeFifthsDownTruncatingFirst) {
    struct Case {
        int ScreenW, ScreenH, WinW, WinH, Left, Top;
    };
    // For example, 268 / 4 = 67 gives 201 and 165 / 5 = 33 gives 99, while a spare width of -7
    // gives -7 / 4 = -1, so -3.
    const Case cases[] = {
        {1280, 1024, 1012, 859, 201, 99},
        {1280, 1024, 1281, 1024, 0, 0},    // 1 to 3 wider: 0
        {1280, 1024, 1283, 1025, 0, 0},
        {1280, 1024, 1284, 1029, -3, -3},  // 4 to 7 wider: -3
        {1280, 1024, 1287, 1030, -3, -3},
        {1920, 1080, 1012, 859, 681, 132},
    };
    for (const Case& k : cases) {
        const TWindowPlace p = PlaceWindow(k.ScreenW, k.ScreenH, k.WinW, k.WinH);
        EXPECT_EQ(p.Left, k.Left) << k.WinW;
        EXPECT_EQ(p.Top, k.Top) << k.WinH;
    }
}
