// Compass placement, handle moves, their repaints and the extra whole turns.
#include "BoardFixture.h"

namespace {

using Moves = BoardTest;

// Each cell's two compasses must be sized by that cell's own size. The scale is 0.82 of the cell
// for layer 1 and 0.66 for layer 2. For example, 160 × 0.82 = 131.2 and 159 × 0.82 = 130.38, so
// the 159-high cells in row 2 get the smaller scale. The layer-2 centre moves left by a pixel in
// the 159-wide column.
TEST_F(Moves, CompassesArePlacedAndSizedByTheirCell) {
    struct Row {
        int row, column;
        TPoint centre1;
        double scale1;
        TPoint centre2;
        double scale2;
    };
    // The trailing comments give each cell's width × height. Rows 1 and 2 differ only in height,
    // and columns 1 and 2 only in width.
    const Row rows[] = {
        {1, 1, {84, 83}, 131.2, {77, 78}, 105.6},   // 160 x 160
        {1, 2, {84, 83}, 131.2, {76, 78}, 105.6},   // 159 x 160
        {2, 1, {84, 83}, 130.38, {77, 78}, 104.94}, // 160 x 159
        {2, 2, {84, 83}, 130.38, {76, 78}, 104.94}, // 159 x 159
    };
    // These two references differ only in their last argument. Each layer's compasses must carry
    // the north colour of the reference built with the matching argument.
    const TCompas reference1(nullptr, 1, true, 1);
    const TCompas reference2(nullptr, 1, true, 2);
    for (const auto& t : rows) {
        SCOPED_TRACE(testing::Message() << "cell " << t.row << "," << t.column);
        const TCompas& c1 = board.Compas1(t.row, t.column);
        const TCompas& c2 = board.Compas2(t.row, t.column);
        EXPECT_EQ(DPointRound(c1.Points()[0]), t.centre1);
        EXPECT_EQ(c1.Points()[0].X, t.centre1.X);  // whole pixels, not just rounded for drawing
        // The scale is read as the vertical distance between points 1 and 4 of the compass
        // outline.
        EXPECT_NEAR(c1.Points()[1].Y - c1.Points()[4].Y, t.scale1, 1e-9);
        EXPECT_EQ(DPointRound(c2.Points()[0]), t.centre2);
        EXPECT_NEAR(c2.Points()[1].Y - c2.Points()[4].Y, t.scale2, 1e-9);
        // By default the fixture shows layer 1 and hides layer 2.
        EXPECT_TRUE(c1.Visible());
        EXPECT_FALSE(c2.Visible());
        EXPECT_EQ(c1.NorthColorA(), reference1.NorthColorA());
        EXPECT_EQ(c2.NorthColorA(), reference2.NorthColorA());
        EXPECT_EQ(c1.GetAngle(), 0.0);
        EXPECT_EQ(c2.GetAngle(), 0.0);
    }
}

// A handle value of v turns its compass by v eighths when reverse is true, and by −v eighths when
// it is false. A value of 4 gives ±π, so both directions land on the same angle. A value of ±8 is
// a full turn and ends at 0. Every result must be folded into [−π, π].
TEST_F(Moves, NetTurnIsTheValueInEighthsInTheButtonsSense) {
    struct Row {
        int value;
        bool reverse;
        int eighths;
    };
    const Row rows[] = {
        {1, true, 1}, {1, false, -1}, {-2, false, 2}, {-2, true, -2},
        {4, false, 4}, {4, true, 4},  {8, false, 0},  {-8, true, 0},
    };
    for (const auto& t : rows) {
        SCOPED_TRACE(testing::Message() << "value " << t.value << " reverse " << t.reverse);
        SetAngles([](int, int, int) { return 0.0; });
        // At level 3, the all-ones level-1 matrix must move nothing, so only the current level's
        // rules count.
        board.FLevel = 3;
        board.FRules1 = {};
        board.FRules2 = {};
        board.FRules1[1][7] = Mx({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        // Matrix entry (2, 3) drives compass (2, 3), so the call operator takes 1-based row and
        // column.
        board.FRules1[3][7](2, 3) = static_cast<std::int8_t>(t.value);
        board.FRules2[3][7](4, 1) = static_cast<std::int8_t>(t.value);  // layer 2 is hidden
        // The snapshots show that turning reads the rule tables and never writes them.
        const TRuleSet before1 = board.FRules1;
        const TRuleSet before2 = board.FRules2;

        board.TurnHandle(7, t.reverse, false);

        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 4; ++c) {
                const double a1 = board.Compas1(r, c).GetAngle();
                const double a2 = board.Compas2(r, c).GetAngle();
                EXPECT_GE(a1, -Pi);
                EXPECT_LE(a1, Pi);
                EXPECT_NEAR(AngleGap(a1, (r == 2 && c == 3) ? t.eighths * Pi / 4 : 0), 0, 1e-12);
                EXPECT_NEAR(AngleGap(a2, (r == 4 && c == 1) ? t.eighths * Pi / 4 : 0), 0, 1e-12);
            }
        EXPECT_TRUE(board.FRules1 == before1);
        EXPECT_TRUE(board.FRules2 == before2);
    }
}

// Even with nothing to turn, the move runs its 12 steps. Each step waits 5, and then one
// whole-board repaint follows. No single cell is repainted.
TEST_F(Moves, AllZeroHandleStillWaitsTwelveTimesAndRepaintsTheBoard) {
    board.TurnHandle(1, false, false);  // all rules are 0

    std::vector<TEvent::Kind> expected(12, TEvent::Wait);
    expected.push_back(TEvent::Board);
    std::vector<TEvent::Kind> kinds;
    for (const auto& e : log) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, expected);
    for (const auto& e : Only({TEvent::Wait})) EXPECT_EQ(e.a, 5);
}

// Cells (1,1), (2,2) and (4,4) have a value in at least one layer, so only they are repainted, in
// row-major order, before each step's wait. With reverse true, a value v advances v·π/48 per step.
// After 12 steps that totals v·π/4, one eighth per unit.
TEST_F(Moves, AnimatedMoveRepaintsCellsWithAValueInEitherLayerEveryStep) {
    board.FRules1[1][2] = Mx({1, 0, 0, 0,
                              0, -3, 0, 0,
                              0, 0, 0, 0,
                              0, 0, 0, 0});
    board.FRules2[1][2] = Mx({0, 0, 0, 0,
                              0, 2, 0, 0,
                              0, 0, 0, 0,
                              0, 0, 0, 1});

    board.TurnHandle(2, true, false);

    // Each of the 12 steps gives 3 cell repaints and 1 wait, and a final board repaint follows: 12
    // × 4 + 1 = 49 events.
    ASSERT_EQ(log.size(), 12u * 4 + 1);
    for (int step = 0; step < 12; ++step) {
        const TEvent* e = &log[step * 4];
        EXPECT_EQ(e[0].kind, TEvent::Cell);
        EXPECT_EQ(std::make_pair(e[0].a, e[0].b), std::make_pair(1, 1));
        EXPECT_EQ(std::make_pair(e[1].a, e[1].b), std::make_pair(2, 2));
        EXPECT_EQ(std::make_pair(e[2].a, e[2].b), std::make_pair(4, 4));
        EXPECT_EQ(e[3].kind, TEvent::Wait);
        EXPECT_EQ(e[3].a, 5);
        // each repaint already shows this step's turn of both layers
        EXPECT_NEAR(e[1].angle1, -3 * (step + 1) * Pi / 48, 1e-12);
        EXPECT_NEAR(e[1].angle2, 2 * (step + 1) * Pi / 48, 1e-12);
    }
    EXPECT_EQ(log.back().kind, TEvent::Board);
    // An animated move leaves all drawing to the repaints and records no polygon draws of its own.
    EXPECT_TRUE(draws.empty());
}

TEST_F(Moves, InstantMoveDrawsEveryCompassEveryStepThenShowsItWithoutRepaintOrWait) {
    // The second layer is shown first, and the records are cleared afterwards. This way the
    // repaint caused by showing it is not counted.
    board.ShowSecondLayer(true);
    ClearRecords();
    board.FRules1[1][9] = Mx({1, 0, 0, 0,
                              0, 0, 0, 0,
                              0, 0, 0, 0,
                              0, 0, 0, 0});
    board.FRules2[1][9] = Mx({0, 0, 0, 0,
                              0, 0, 0, 0,
                              0, 0, 0, 0,
                              0, 0, -3, 0});

    board.TurnHandle(9, false, true);

    // No repaint and no wait. While it draws, the window knows that only the two turning
    // cells change; what was drawn goes to the screen after all of it, at the display's pace.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].kind, TEvent::Limit);
    // The mask has one bit per turning cell at (row − 1) × 4 + (column − 1). Cell (1,1) gives bit
    // 0 and cell (4,3) gives bit 14. The later Limit with −1 lifts the restriction.
    EXPECT_EQ(log[0].a, 1 << 0 | 1 << 14);
    EXPECT_EQ(log[1].kind, TEvent::Limit);
    EXPECT_EQ(log[1].a, -1);
    EXPECT_EQ(log[2].kind, TEvent::PacedFlush);
    // Each step draws 16 cells × 8 triangles, four per visible layer, so 12 × 16 × 8 = 1536
    // polygons reach the paced flush.
    EXPECT_EQ(log[2].a, 12 * 16 * 8);
    std::vector<int> expected;
    for (int step = 0; step < 12; ++step)
        for (int tag = 1; tag <= 16; ++tag) expected.insert(expected.end(), 8, tag);
    EXPECT_EQ(draws, expected);
    // Per cell: the four triangles of layer 1 around its centre, then those of layer 2.
    const auto polygons = Cell(3, 4).Polygons();
    // Each cell gets 12 steps × 8 triangles = 96. Polygon 0 starts at the layer-1 centre and
    // polygon 4 at the layer-2 centre. Polygon 88 (11 × 8) is the first polygon of the last step.
    ASSERT_EQ(polygons.size(), 96u);
    EXPECT_EQ(polygons[0][0], (TPoint{84, 83}));
    EXPECT_EQ(polygons[4][0], (TPoint{77, 78}));
    EXPECT_EQ(Cell(1, 1).Polygons().back(), AsPolygon(board.Compas2(1, 1).SouthEastTriangle()));
    EXPECT_EQ(Cell(1, 1).Polygons()[88], AsPolygon(board.Compas1(1, 1).NorthEastTriangle()));
}

// With layer 2 hidden, each cell draws only its 12 × 4 layer-1 triangles. The hidden compass is
// still turned: value 1 with reverse true ends at π/4.
TEST_F(Moves, InstantMoveSkipsTheDrawingOfHiddenCompasses) {
    board.FRules2[1][9](2, 2) = 1;
    board.TurnHandle(9, true, true);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) EXPECT_EQ(Cell(r, c).Polygons().size(), 48u);
    EXPECT_NEAR(board.Compas2(2, 2).GetAngle(), Pi / 4, 1e-12);
}

// The single draw of 0.5 decides against extra turns. No further draws are made, and only the cell
// with a rule value is animated.
TEST_F(Moves, ExtraTurnsDrawOnlyOnceWhenTheFirstDrawIsNotAboveHalf) {
    host.checked.insert(TOption::ExtraTurns);
    board.FRules1[1][4](4, 4) = 1;
    TScriptedRandom script(log);
    script.R(0.5);
    Use(script);

    board.TurnHandle(4, false, false);

    EXPECT_EQ(script.Left(), 0u);
    EXPECT_EQ(CellRepaints(), (std::map<std::pair<int, int>, int>{{{4, 4}, 12}}));
}

// The stored values wrap as 8-bit: 124 + 8 = 132 becomes −124, and −125 − 8 = −133 becomes 123.
// Row 3, column 2 receives +8 and then −8, nets zero and gets no repaint.
TEST_F(Moves, ExtraTurnsReseedThenHitColumnThenRowWithEightBitWrapAround) {
    host.checked.insert(TOption::ExtraTurns);
    board.FRules1[1][6](1, 1) = 124;
    board.FRules2[1][6](4, 4) = -125;
    TScriptedRandom script(log);
    script.R(0.75).Seed()
        .R(0.45).I(4, 0).I(4, 0)   // layer 1 +8 at (1, 1): 124 wraps to -124
        .R(0.99).I(4, 3).I(4, 3)   // layer 2 -8 at (4, 4): -125 wraps to 123
        .R(0.5)                    // not above 0.5: no layer-1 -8
        .R(0.61).I(4, 1).I(4, 2)   // layer 2 +8 at row 3, column 2
        .R(0.7)                    // not above 0.7
        .R(0.81).I(4, 1).I(4, 2)   // layer 2 -8 at row 3, column 2: cancels
        .R(0.95).I(4, 3).I(4, 0)   // layer 1 -8 at row 1, column 4
        .R(0.95);                  // not above 0.95
    Use(script);

    board.TurnHandle(6, false, false);

    EXPECT_EQ(script.Left(), 0u);
    EXPECT_EQ(CellRepaints(), (std::map<std::pair<int, int>, int>{{{1, 1}, 12}, {{1, 4}, 12}, {{4, 4}, 12}}));
    // The first repaint of each cell shows one step of the changed value (step -pi/48 per unit).
    std::map<std::pair<int, int>, TEvent> first;
    for (const auto& e : Only({TEvent::Cell})) first.emplace(std::make_pair(e.a, e.b), e);
    auto at = [&](int row, int column) { return first[std::make_pair(row, column)]; };
    // A forward move negates the value. The first repaint of (1,1) therefore shows −124 units of
    // −π/48.
    EXPECT_NEAR(AngleGap(at(1, 1).angle1, -124 * -Pi / 48), 0, 1e-12);
    EXPECT_NEAR(AngleGap(at(4, 4).angle2, 123 * -Pi / 48), 0, 1e-12);
    EXPECT_NEAR(at(1, 4).angle1, -8 * -Pi / 48, 1e-12);
    // The ends are those of the stored values alone.
    EXPECT_NEAR(std::fabs(board.Compas1(1, 1).GetAngle()), Pi, 1e-12);
    EXPECT_NEAR(board.Compas2(4, 4).GetAngle(), -3 * Pi / 4, 1e-12);  // 125 eighths anticlockwise
    EXPECT_EQ(board.Compas1(1, 4).GetAngle(), 0.0);
    EXPECT_EQ(board.Compas2(3, 2).GetAngle(), 0.0);
    EXPECT_EQ(board.FRules1[1][6](1, 1), 124);
    EXPECT_EQ(board.FRules2[1][6](4, 4), -125);
}

// An empty script fails on any draw, so each row passes only if the move draws no random number.
TEST_F(Moves, NoExtraTurnDrawForInstantMovesOrWithTheOptionOff) {
    struct Row {
        bool instant;
        bool option;
    };
    for (const Row t : {Row{true, true}, Row{false, false}, Row{true, false}}) {
        SCOPED_TRACE(testing::Message() << "instant " << t.instant << " option " << t.option);
        if (t.option)
            host.checked.insert(TOption::ExtraTurns);
        else
            host.checked.erase(TOption::ExtraTurns);
        TScriptedRandom script(log);  // empty: any draw fails
        Use(script);
        board.TurnHandle(1, false, t.instant);
        // The script is detached before it goes out of scope at the end of the iteration.
        SetRandomScript(nullptr);
    }
}

}  // namespace
