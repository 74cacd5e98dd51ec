// Handle dragging: the eased turn, the snap on release, and level stepping.
#include "BoardFixture.h"

namespace {

using Drag = BoardTest;

// The x of every press; each travel is handed to DragOver as PressX plus that travel, so it is a
// distance from the press.
constexpr int PressX = 1000;

// Handle 3 at level 1 turns layer-1 compass (1, 1) by one step, layer-1 (2, 4) by minus two and
// layer-2 (3, 3) by two. Layer-1 (3, 3) has no rule and must stay at zero.
class DragOnHandle3 : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        board.FRules1[1][3] = Mx({1, 0, 0, 0,
                                  0, 0, 0, -2,
                                  0, 0, 0, 0,
                                  0, 0, 0, 0});
        board.FRules2[1][3] = Mx({0, 0, 0, 0,
                                  0, 0, 0, 0,
                                  0, 0, 2, 0,
                                  0, 0, 0, 0});
    }
    // What the window does on a press, then the drag-overs, then the release.
    void PressDragRelease(bool right, const std::vector<int>& travels) {
        // Pixels and angle start at zero. TurnHandle makes the press turn itself: one eighth
        // forward for a right press and back for a left one.
        board.FDragStartX = PressX;
        board.DragPixels = 0;
        board.DragAngle = 0;
        board.TurnHandle(3, right, false);
        for (int t : travels) board.DragOver(3, PressX + t);
        board.EndDrag(3);
    }
    // Each rule compass is checked against a handle turn of the given eighths times its rule
    // value. AngleGap forgives whole turns either way.
    void ExpectEighths(int eighths) {
        EXPECT_NEAR(AngleGap(board.Compas1(1, 1).GetAngle(), eighths * Pi / 4), 0, 1e-9);
        EXPECT_NEAR(AngleGap(board.Compas1(2, 4).GetAngle(), -2 * eighths * Pi / 4), 0, 1e-9);
        EXPECT_NEAR(AngleGap(board.Compas2(3, 3).GetAngle(), 2 * eighths * Pi / 4), 0, 1e-9);
        EXPECT_EQ(board.Compas1(3, 3).GetAngle(), 0.0);
    }
};

// Twelve pixels of travel make one eighth. The release rounds the last travel to whole eighths,
// halves to the even one: 18 is 1.5 and goes to 2, 30 is 2.5 and goes to 2, -6 is -0.5 and goes to
// 0. Only the last travel counts, so {40, 0} ends on nothing. DragPixels then holds only the
// snap's own travel: 18 snapped to 24 leaves 6.
TEST_F(DragOnHandle3, ReleaseSnapsTheDragToWholeEighthsHalvesToEven) {
    struct Row {
        bool right;
        std::vector<int> travels;
        int dragEighths;
        double snapPixels;  // the snap's own travel, left in DragPixels
    };
    const Row rows[] = {
        {false, {6}, 0, -6},   {false, {-6}, 0, 6},  {false, {18}, 2, 6},
        {false, {30}, 2, -6},  {false, {-18}, -2, -6}, {false, {20}, 2, 4},
        {false, {5}, 0, -5},   {false, {12}, 1, 0},  {true, {12}, 1, 0},
        {false, {40, 0}, 0, 0}, {true, {}, 0, 0},    {true, {3, 9, 30, -7}, -1, -5},
    };
    for (const auto& t : rows) {
        SCOPED_TRACE(testing::Message() << (t.right ? "right" : "left") << " press, last travel "
                                        << (t.travels.empty() ? 0 : t.travels.back()));
        SetAngles([](int, int, int) { return 0.0; });
        ClearRecords();

        PressDragRelease(t.right, t.travels);

        // The press turn's eighth sits on top of the drag's eighths.
        ExpectEighths(t.dragEighths + (t.right ? 1 : -1));
        EXPECT_EQ(board.FDragStartX, NoDrag);
        EXPECT_NEAR(board.DragPixels, t.snapPixels, 1e-9);
        // DragAngle is DragPixels at a twelfth of pi/4 per pixel. The release ends with a
        // whole-board repaint.
        EXPECT_NEAR(board.DragAngle, t.snapPixels * (Pi / 4) / 12, 1e-9);
        EXPECT_EQ(log.back().kind, TEvent::Board);
    }
}

// Reset zeroes every compass mid-drag, and it also drops the press eighth. Later travel counts
// from the last travel before the reset. Left press, 6 then 24: 18 pixels is 1.5, snapped to 2.
// Right press, -7 then -13: -6 is -0.5, snapped to 0.
TEST_F(DragOnHandle3, ResetDuringADragCountsTheRestFromItAndTheSnapEndsOnWholeEighths) {
    struct Row {
        bool right;
        std::vector<int> before, after;  // travels from the press, around the reset
        int eighths;                     // of the drag after the reset
    };
    const Row rows[] = {
        {false, {6}, {}, 0},        {false, {6}, {6}, 0},      {false, {6}, {24}, 2},
        {true, {18}, {30}, 1},      {false, {}, {13}, 1},      {true, {-7}, {-13}, 0},
        {false, {5, 40}, {17}, -2}, {true, {-30}, {-30, -43}, -1},
    };
    for (const auto& t : rows) {
        SCOPED_TRACE(testing::Message() << (t.right ? "right" : "left") << " press, reset after "
                                        << t.before.size() << " moves, " << t.after.size() << " after");
        SetAngles([](int, int, int) { return 0.0; });
        board.FDragStartX = PressX;
        board.DragPixels = 0;
        board.DragAngle = 0;
        board.TurnHandle(3, t.right, false);
        for (int travel : t.before) board.DragOver(3, PressX + travel);
        board.Reset();
        ExpectEighths(0);
        for (int travel : t.after) board.DragOver(3, PressX + travel);
        board.EndDrag(3);
        ExpectEighths(t.eighths);
    }
}

// A new game, a re-angle or showing layer 2 may run between two drag-overs. Even so, after the
// release every compass of both layers sits on a whole eighth.
TEST_F(DragOnHandle3, OtherHandlersThatCanRunDuringADragLeaveTheSnapOnWholeEighths) {
    struct Row {
        const char* what;
        std::function<void()> run;
    };
    const Row rows[] = {
        {"new game", [this] { board.NewGame(); }},
        {"re-angle", [this] { board.Reangle(); }},
        {"second layer shown", [this] { board.ShowSecondLayer(true); }},
    };
    for (const auto& t : rows) {
        SCOPED_TRACE(t.what);
        SetAngles([](int, int, int) { return 0.0; });
        board.FDragStartX = PressX;
        board.DragPixels = 0;
        board.DragAngle = 0;
        board.TurnHandle(3, false, false);
        board.DragOver(3, PressX + 7);
        t.run();
        board.DragOver(3, PressX + 22);
        board.EndDrag(3);
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 4; ++c)
                for (double a : {board.Compas1(r, c).GetAngle(), board.Compas2(r, c).GetAngle()}) {
                    const double eighths = a / (Pi / 4);
                    EXPECT_NEAR(eighths, std::round(eighths), 1e-9) << "row " << r << ", column " << c;
                }
    }
}

// SmoothTurn reaches the target in passes, each seen as a repaint of cell (1, 1). For 12 pixels,
// one eighth, it turns a half, a quarter, an eighth and a sixteenth, then the last sixteenth
// whole, then a pass that turns nothing. DragPixels ends on the target, and no pass waits.
TEST_F(DragOnHandle3, EachPassTurnsHalfTheRestUntilTheRestIsSmall) {
    struct Row {
        double target;
        std::vector<double> increments;  // eighths per unit of value, pass by pass
    };
    const Row rows[] = {
        {1, {1.0 / 24, 1.0 / 24, 0}},
        {12, {1.0 / 2, 1.0 / 4, 1.0 / 8, 1.0 / 16, 1.0 / 16, 0}},
        {-12, {-1.0 / 2, -1.0 / 4, -1.0 / 8, -1.0 / 16, -1.0 / 16, 0}},
        {0, {0}},
        {0.025, {0.025 / 12, 0}},  // 0.0016 radians: one more pass follows
        {0.02, {0.02 / 12}},       // 0.0013 radians: the last pass
    };
    for (const auto& t : rows) {
        SCOPED_TRACE(testing::Message() << "target " << t.target);
        SetAngles([](int, int, int) { return 0.0; });
        board.DragPixels = 0;
        board.DragAngle = 0;
        ClearRecords();

        board.SmoothTurn(3, t.target);

        // Every angle starts at zero, so the gap between two repaints is one pass's turn.
        std::vector<double> angles{0.0};
        for (const auto& e : Only({TEvent::Cell}))
            if (e.a == 1 && e.b == 1) angles.push_back(e.angle1);
        ASSERT_EQ(angles.size(), t.increments.size() + 1);
        for (std::size_t i = 0; i < t.increments.size(); ++i)
            EXPECT_NEAR((angles[i + 1] - angles[i]) / (Pi / 4), t.increments[i], 1e-12) << "pass " << i;
        EXPECT_NEAR(board.DragPixels, t.target, 1e-12);
        EXPECT_EQ(Count(TEvent::Wait), 0);
    }
}

// Only level 2's stored rules for handle 5 apply, not level 1's. TurnHandle is never called, so
// there is no press turn: 22 pixels is 1.83 eighths, snapped to 2. With ExtraTurns checked, the
// empty script fails on any random draw, and the stored rule is left as it was.
TEST_F(Drag, TurnsByTheStoredRulesOfTheLevelAndRepaintsOnlyTheirCells) {
    host.checked.insert(TOption::ExtraTurns);
    TScriptedRandom noDraws(log);
    Use(noDraws);
    board.FLevel = 2;
    board.FRules1[1][5] = Mx({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    board.FRules1[2][5](1, 2) = 1;
    board.FRules2[2][5](3, 4) = -1;
    board.FDragStartX = PressX;

    board.DragOver(5, PressX + 30);
    board.DragOver(5, PressX + 22);
    board.EndDrag(5);

    using Cells = std::set<std::pair<int, int>>;
    Cells repainted;
    for (const auto& [cell, n] : CellRepaints()) repainted.insert(cell);
    EXPECT_EQ(repainted, (Cells{{1, 2}, {3, 4}}));
    EXPECT_NEAR(board.Compas1(1, 2).GetAngle(), 2 * Pi / 4, 1e-9);
    EXPECT_NEAR(board.Compas2(3, 4).GetAngle(), -2 * Pi / 4, 1e-9);
    EXPECT_EQ(board.Compas1(1, 1).GetAngle(), 0.0);
    EXPECT_EQ(board.FRules1[2][5](1, 2), 1);
}

// FDragStartX stays as the board starts it, so there is no drag: nothing is logged, turned or
// stored.
TEST_F(Drag, DragOverWithoutADragTurnsNothing) {
    board.FRules1[1][1] = Mx({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    board.DragOver(1, 12345);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(board.DragPixels, 0.0);
    EXPECT_EQ(board.DragAngle, 0.0);
    EXPECT_EQ(board.Compas1(2, 2).GetAngle(), 0.0);
}

// Left steps down; right and middle step up. Shift or Ctrl, alone or together, makes the step ten.
// Results stay within 1 to 64: 7 left with Shift gives 1, and 60 right with Ctrl gives 64. Alt,
// the mouse-button bits and the double-click bit change nothing.
TEST(LevelStep, StepsByOneOrTenWithinOneToSixtyFour) {
    using enum TMouseButton;
    struct Row {
        int start;
        TMouseButton button;
        TShiftState shift;
        int expected;
    };
    const Row rows[] = {
        {1, mbLeft, 0, 1},
        {64, mbRight, 0, 64},
        {7, mbLeft, ssShift, 1},
        {7, mbRight, ssShift, 17},
        {60, mbRight, ssCtrl, 64},
        {3, mbRight, ssShift | ssCtrl, 13},
        {5, mbMiddle, 0, 6},
        {5, mbLeft, ssAlt, 4},
        {20, mbLeft, ssCtrl | ssLeft | ssDouble, 10},
        {20, mbMiddle, ssRight | ssMiddle, 21},
    };
    for (const auto& t : rows)
        EXPECT_EQ(StepLevel(t.start, t.button, t.shift), t.expected)
            << "start " << t.start << " button " << static_cast<int>(t.button) << " shift " << t.shift;
}

}  // namespace
