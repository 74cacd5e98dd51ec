// The solved tests, the indicator bars, the board colours and the paint handlers.
#include "BoardFixture.h"

#include <algorithm>

namespace {

using Indicators = BoardTest;
using Rect = std::vector<TPoint>;

// Left and right (or top and bottom) edges of the three bars of line 1 to 4 on the design.
constexpr int BarEdges[4][3][2] = {
    {{37, 53}, {64, 96}, {107, 123}},
    {{172, 188}, {199, 231}, {242, 258}},
    {{307, 323}, {334, 366}, {377, 393}},
    {{442, 458}, {469, 501}, {512, 528}},
};

// Bars are built as corner pairs on the 562-pixel design. A column gives full-height vertical
// strips and a row gives full-width horizontal ones. All column bars come before any row bar.
std::vector<Rect> DesignBars(std::initializer_list<int> columns, std::initializer_list<int> rows) {
    std::vector<Rect> out;
    for (int c : columns)
        for (const auto& e : BarEdges[c - 1]) out.push_back({{e[0], 0}, {e[1], 562}});
    for (int r : rows)
        for (const auto& e : BarEdges[r - 1]) out.push_back({{0, e[0]}, {562, e[1]}});
    return out;
}

// A solved board sets the panel to the indicator pen colour and the window to the indicator brush.
// Otherwise both take the normal board colour.
const TEvent SolvedColours{TEvent::Colors, static_cast<int>(clIndicatorPen), static_cast<int>(clIndicatorBrush)};
const TEvent NormalColours{TEvent::Colors, static_cast<int>(clBoardNormal), static_cast<int>(clBoardNormal)};

// Only the last logged event is checked.
void ExpectColours(const std::vector<TEvent>& log, const TEvent& expected) {
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().kind, TEvent::Colors);
    EXPECT_EQ(log.back().a, expected.a);
    EXPECT_EQ(log.back().b, expected.b);
}

// With every angle at zero, all eight lines are solved. Brush, pen and width 1 are set once before
// the 24 rectangles, and the colour change is the only logged event.
TEST_F(Indicators, AllSolvedDrawsTwentyFourBarsColumnsFirst) {
    board.DrawIndicators();

    EXPECT_EQ(gs.Rectangles(), DesignBars({1, 2, 3, 4}, {1, 2, 3, 4}));
    ASSERT_GE(gs.calls.size(), 3u);
    EXPECT_EQ(gs.calls[0].kind, TCanvasCall::BrushColor);
    EXPECT_EQ(gs.calls[0].value, static_cast<int>(clIndicatorBrush));
    EXPECT_EQ(gs.calls[1].kind, TCanvasCall::PenColor);
    EXPECT_EQ(gs.calls[1].value, static_cast<int>(clIndicatorPen));
    EXPECT_EQ(gs.calls[2].kind, TCanvasCall::PenWidth);
    EXPECT_EQ(gs.calls[2].value, 1);
    EXPECT_EQ(gs.calls.size(), 3u + 24u);
    ASSERT_EQ(log.size(), 1u);
    ExpectColours(log, SolvedColours);
}

// Compass (2, 3) lies in row 2 and column 3, so only those two lines lose their bars. One unsolved
// line is enough to turn the colours to normal.
TEST_F(Indicators, OneCompassAnEighthOffClearsItsColumnAndRowAndTheBoard) {
    board.Compas1(2, 3).RotateTo(Pi / 4);
    board.DrawIndicators();
    EXPECT_EQ(gs.Rectangles(), DesignBars({1, 2, 4}, {1, 3, 4}));
    ExpectColours(log, NormalColours);
}

// A line is solved while the sum of its squared angles stays at or below 0.3. The third row lands
// on 0.3 exactly and still counts. 0.4 and 0.4 give 0.32 and fail, and so does a half turn.
TEST_F(Indicators, AGroupIsSolvedUpToASquaredSumOfPointThree) {
    struct Row {
        double first, second;  // layer-1 angles at (1, 1) and (2, 1)
        bool solved;
    };
    const Row rows[] = {
        {0.5, 0, true},     // S = 0.25
        {0.55, 0, false},   // S = 0.3025
        {0.005, 0.54769973525646332, true},  // S exactly 0.3
        {-0.5, 0, true},
        {0.4, 0.4, false},  // S = 0.32
        {Pi, 0, false},
    };
    for (const auto& t : rows) {
        SCOPED_TRACE(testing::Message() << t.first << ", " << t.second);
        ClearRecords();
        board.Compas1(1, 1).RotateTo(t.first);
        board.Compas1(2, 1).RotateTo(t.second);
        board.DrawIndicators();
        const auto rects = gs.Rectangles();
        const Rect column1 = DesignBars({1}, {})[0];
        EXPECT_EQ(std::count(rects.begin(), rects.end(), column1), t.solved ? 1 : 0);
        ExpectColours(log, t.solved ? SolvedColours : NormalColours);
    }
}

// Layer 2 counts only through the DoubleCompases option, shown or not. With the option set,
// compass (1, 1) at an eighth clears column 1 and row 1.
TEST_F(Indicators, SecondLayerCountsOnlyWhileTwoCompassesIsChecked) {
    board.Compas2(1, 1).RotateTo(Pi / 4);  // hidden or shown, its angle is the same
    board.DrawIndicators();
    EXPECT_EQ(gs.Rectangles(), DesignBars({1, 2, 3, 4}, {1, 2, 3, 4}));
    ExpectColours(log, SolvedColours);

    ClearRecords();
    host.checked.insert(TOption::DoubleCompases);
    board.DrawIndicators();
    EXPECT_EQ(gs.Rectangles(), DesignBars({2, 3, 4}, {2, 3, 4}));
    ExpectColours(log, NormalColours);
}

// Without AssistBars the canvas gets no call, yet the colours still follow the solved state. -pi/2
// squared is about 2.47, beyond 0.3.
TEST_F(Indicators, WithoutBarsNothingIsDrawnButTheColoursFollowTheBoard) {
    host.checked.erase(TOption::AssistBars);
    board.DrawIndicators();
    EXPECT_TRUE(gs.calls.empty());
    ExpectColours(log, SolvedColours);

    board.Compas1(4, 4).RotateTo(-Pi / 2);
    board.DrawIndicators();
    EXPECT_TRUE(gs.calls.empty());
    ExpectColours(log, NormalColours);
}

// TurnOffset, which TearDown sets back to zero, plays no part in the solved test.
TEST_F(Indicators, TheDrawingOffsetChangesNothing) {
    TurnOffset = Pi / 4;
    board.DrawIndicators();
    EXPECT_EQ(gs.Rectangles(), DesignBars({1, 2, 3, 4}, {1, 2, 3, 4}));
    ExpectColours(log, SolvedColours);
}

TEST_F(Indicators, BarsFollowTheActualGeometryWithHalvesToEven) {
    host.geometry = {135, 134, 141, 150, 560, 555};
    board.DrawIndicators();
    const auto rects = gs.Rectangles();
    ASSERT_EQ(rects.size(), 24u);
    EXPECT_EQ(rects[1], (Rect{{54, 0}, {86, 555}}));     // 70.5 -/+ 16
    EXPECT_EQ(rects[3], (Rect{{166, 0}, {182, 555}}));   // 135 + 39.48
    EXPECT_EQ(rects[12], (Rect{{0, 34}, {560, 50}}));    // 42 -/+ 8
    EXPECT_EQ(rects[16], (Rect{{0, 193}, {560, 225}}));  // 134 + 75
}

// Doubles near 1 are about 2.2e-16 apart. So 1e-16 rounds away on its own, while 2e-16 would round
// up to the next double.
TEST(SquaredAngles, AddsTheLayerOneSquareToTheSumBeforeTheLayerTwoSquare) {
    // 1e-16 alone is lost against 1; the two together would not be.
    EXPECT_EQ(AddSquaredAngles(1.0, 1e-8, 1e-8), 1.0);
    EXPECT_EQ(AddSquaredAngles(0.25, 0.5, 0.0), 0.5);
}

// The bars go first on the board canvas (tag 0). Then each cell gets eight triangles in row order,
// layer 1's four before layer 2's, each layer starting with the north-east one.
TEST_F(Indicators, BoardPaintDrawsTheBarsThenEveryCompassLayerOneFirst) {
    board.ShowSecondLayer(true);
    ClearRecords();

    board.PaintBoard(false);

    std::vector<int> expected(24, 0);
    for (int tag = 1; tag <= 16; ++tag) expected.insert(expected.end(), 8, tag);
    EXPECT_EQ(draws, expected);
    const auto polygons = Cell(2, 2).Polygons();
    EXPECT_EQ(polygons[0], AsPolygon(board.Compas1(2, 2).NorthEastTriangle()));
    EXPECT_EQ(polygons[4], AsPolygon(board.Compas2(2, 2).NorthEastTriangle()));
    ExpectColours(log, SolvedColours);
}

// With true, only the bars are drawn, and the colours are still set.
TEST_F(Indicators, BoardPaintLeavesTheCompassesToTheCellPaintsThatFollow) {
    board.ShowSecondLayer(true);
    ClearRecords();

    board.PaintBoard(true);

    EXPECT_EQ(draws, std::vector<int>(24, 0));
    ExpectColours(log, SolvedColours);
}

// Cell (3, 2) has tag (3 - 1) * 4 + (2 - 1) + 1 = 10. A cell paint logs nothing, not even colours.
TEST_F(Indicators, CellPaintDrawsOnlyThatCellsCompasses) {
    board.PaintCell(3, 2);
    EXPECT_EQ(draws, std::vector<int>(4, 10));  // layer 2 hidden
    EXPECT_TRUE(log.empty());

    board.ShowSecondLayer(true);
    ClearRecords();
    board.PaintCell(4, 1);
    EXPECT_EQ(draws, std::vector<int>(8, 13));
    EXPECT_EQ(Cell(4, 1).Polygons()[3], AsPolygon(board.Compas1(4, 1).SouthEastTriangle()));
    EXPECT_EQ(Cell(4, 1).Polygons()[7], AsPolygon(board.Compas2(4, 1).SouthEastTriangle()));
}

// Showing draws only layer 2's four triangles into each cell. Showing and hiding each refresh the
// panel once; hiding draws nothing.
TEST_F(Indicators, ShowingTheSecondLayerDrawsItAndHidingDrawsNothing) {
    board.ShowSecondLayer(true);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) {
            EXPECT_TRUE(board.Compas2(r, c).Visible());
            ASSERT_EQ(Cell(r, c).Polygons().size(), 4u);
            EXPECT_EQ(Cell(r, c).Polygons()[0], AsPolygon(board.Compas2(r, c).NorthEastTriangle()));
        }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, TEvent::Panel);

    ClearRecords();
    board.ShowSecondLayer(false);
    EXPECT_TRUE(draws.empty());
    EXPECT_FALSE(board.Compas2(3, 3).Visible());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, TEvent::Panel);
}

}  // namespace
