// Reset and re-angle.
#include "BoardFixture.h"

namespace {

using Reset = BoardTest;

// Keeps only the kind of each logged event, in log order.
std::vector<TEvent::Kind> Kinds(const std::vector<TEvent>& log) {
    std::vector<TEvent::Kind> out;
    for (const auto& e : log) out.push_back(e.kind);
    return out;
}

// A reangle produces 32 steps, each a panel repaint followed by a wait.
std::vector<TEvent::Kind> ReangleSteps() {
    std::vector<TEvent::Kind> out;
    for (int i = 0; i < 32; ++i) {
        out.push_back(TEvent::Panel);
        out.push_back(TEvent::Wait);
    }
    return out;
}

// The starting angles differ by cell and layer, so every zero must come from the reset. A turn
// offset of 1.25 must survive it. The reset makes one reseed and paints 24 rectangles, and the
// first event already uses the indicator pen.
TEST_F(Reset, EveryCompassOfBothLayersReturnsToZeroAndTheOffsetStays) {
    SetAngles([](int r, int c, int layer) { return (r - c + layer) * 0.37; });  // layer 2 hidden
    TurnOffset = 1.25;
    TScriptedRandom script(log);
    script.Seed();
    Use(script);

    board.Reset();

    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) {
            EXPECT_EQ(board.Compas1(r, c).GetAngle(), 0.0);
            EXPECT_EQ(board.Compas2(r, c).GetAngle(), 0.0);
        }
    EXPECT_EQ(TurnOffset, 1.25);
    EXPECT_EQ(Kinds(log), (std::vector<TEvent::Kind>{TEvent::Colors, TEvent::Reseed, TEvent::Panel}));
    EXPECT_EQ(log[0].a, static_cast<int>(clIndicatorPen));  // drawn after the angles are 0
    EXPECT_EQ(gs.Rectangles().size(), 24u);
    EXPECT_EQ(script.Left(), 0u);
}

// With auto-reangle on, the reangle's own reseed and draw come between the reset's reseed and the
// final panel repaint. A draw of 6 gives k = 6 − 4 = 2, so the offset becomes π/2.
TEST_F(Reset, WithAutoReangleTheReangleComesAfterTheIndicatorsAndBeforeThePanel) {
    host.checked.insert(TOption::AutoReangle);
    board.Compas1(2, 2).RotateTo(Pi / 2);
    TScriptedRandom script(log);
    script.Seed().Seed().I(9, 6);  // k = 2
    Use(script);

    board.Reset();

    std::vector<TEvent::Kind> expected{TEvent::Colors, TEvent::Reseed, TEvent::Reseed, TEvent::Int};
    const auto steps = ReangleSteps();
    expected.insert(expected.end(), steps.begin(), steps.end());
    expected.push_back(TEvent::Panel);
    EXPECT_EQ(Kinds(log), expected);
    EXPECT_NEAR(TurnOffset, Pi / 2, 1e-12);
    EXPECT_EQ(board.Compas1(2, 2).GetAngle(), 0.0);
}

TEST_F(Reset, ReangleTurnsTheDrawingsByANonZeroNumberOfEighths) {
    struct Row {
        std::vector<int> draws;  // values of Random(9)
        int k;
    };
    // k is the draw minus 4, and a draw of 4 would give zero. Such a draw is repeated, so {4, 3}
    // yields −1 and {4, 4, 7} yields 3.
    const Row rows[] = {{{8}, 4}, {{0}, -4}, {{5}, 1}, {{4, 3}, -1}, {{4, 4, 7}, 3}};
    for (const auto& t : rows) {
        SCOPED_TRACE(testing::Message() << "k " << t.k);
        ClearRecords();
        TurnOffset = 0;
        board.Compas1(1, 3).RotateTo(-Pi / 4);
        TScriptedRandom script(log);
        script.Seed();  // once: a redraw does not re-seed
        for (int d : t.draws) script.I(9, d);
        Use(script);

        board.Reangle();

        EXPECT_EQ(script.Left(), 0u);
        std::vector<TEvent::Kind> expected{TEvent::Reseed};
        expected.insert(expected.end(), t.draws.size(), TEvent::Int);
        const auto steps = ReangleSteps();
        expected.insert(expected.end(), steps.begin(), steps.end());
        EXPECT_EQ(Kinds(log), expected);
        // Each of the 32 reangle steps waits 12.
        for (const auto& e : Only({TEvent::Wait})) EXPECT_EQ(e.a, 12);
        EXPECT_NEAR(TurnOffset, t.k * Pi / 4, 1e-12);
        EXPECT_EQ(board.Compas1(1, 3).GetAngle(), -Pi / 4);  // own angles stay
        // The reangle only animates the panel and changes the offset, so it makes no graphics
        // calls on the board.
        EXPECT_TRUE(gs.calls.empty());
        SetRandomScript(nullptr);
    }
}

// Each reangle reseeds. Two draws of 8 add π each for 2π, which is kept rather than folded to 0. A
// draw of 7 then adds 3π/4.
TEST_F(Reset, TheOffsetAddsUpOverReanglesAndIsNeverFolded) {
    TScriptedRandom script(log);
    script.Seed().I(9, 8).Seed().I(9, 8).Seed().I(9, 7);
    Use(script);

    board.Reangle();
    board.Reangle();
    EXPECT_NEAR(TurnOffset, 2 * Pi, 1e-12);
    board.Reangle();
    EXPECT_NEAR(TurnOffset, 2 * Pi + 3 * Pi / 4, 1e-12);
    EXPECT_EQ(script.Left(), 0u);
}

}  // namespace
