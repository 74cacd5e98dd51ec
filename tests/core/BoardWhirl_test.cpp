// The whirl and the new-game scramble.
#include "BoardFixture.h"

#include <algorithm>

namespace {

using Whirl = BoardTest;

// Over several seeds and round/count pairs, the whirl must leave both layers of every cell at
// their starting angle, within folding by AngleGap.
TEST_F(Whirl, EveryCompassEndsWhereItBegan) {
    struct Row {
        int rounds, count;
    };
    for (unsigned seed : {1u, 7u, 42u, 2024u, 99991u}) {
        for (const Row t : {Row{4, 12}, Row{1, 20}, Row{3, 32}, Row{1, 200}}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", Whirl(" << t.rounds << ", " << t.count << ")");
            std::mt19937 pick(seed);
            // The starting angles are whole eighths taken from the seeded generator, so each run
            // begins from a different mix.
            SetAngles([&](int, int, int) { return static_cast<int>(pick() % 8 - 3) * Pi / 4; });
            double before[2][4][4];
            for (int r = 1; r <= 4; ++r)
                for (int c = 1; c <= 4; ++c) {
                    before[0][r - 1][c - 1] = board.Compas1(r, c).GetAngle();
                    before[1][r - 1][c - 1] = board.Compas2(r, c).GetAngle();
                }
            TSeededRandom random(log, seed);
            Use(random);

            board.Whirl(t.rounds, t.count);

            for (int r = 1; r <= 4; ++r)
                for (int c = 1; c <= 4; ++c) {
                    EXPECT_NEAR(AngleGap(board.Compas1(r, c).GetAngle(), before[0][r - 1][c - 1]), 0, 1e-9);
                    EXPECT_NEAR(AngleGap(board.Compas2(r, c).GetAngle(), before[1][r - 1][c - 1]), 0, 1e-9);
                }
            SetRandomScript(nullptr);
        }
    }
}

// A pick makes two draw triples, one for layer 1 and then one for layer 2. Each triple is a real,
// then a column index, then a row index. The increment starts at +8 and flips sign on a real above
// 0.5. The ±8 at row 3, column 2 cancels, so that cell is never repainted. The other two cells are
// repainted at each of the 18 steps of the round.
TEST_F(Whirl, OppositeIncrementsOnOneCellCancelAndItIsNotRepainted) {
    TScriptedRandom script(log);
    script.Seed()
        .R(0.2).I(4, 1).I(4, 2)    // +8 on layer 1 at row 3, column 2
        .R(0.3).I(4, 0).I(4, 0)    // +8 on layer 2 at row 1, column 1
        .R(0.7).I(4, 1).I(4, 2)    // the sign flips: -8 at row 3, column 2
        .R(0.5).I(4, 3).I(4, 0);   // no flip at exactly 0.5: -8 on layer 2 at row 1, column 4
    Use(script);

    board.Whirl(1, 2);

    EXPECT_EQ(script.Left(), 0u);
    EXPECT_EQ(CellRepaints(), (std::map<std::pair<int, int>, int>{{{1, 1}, 18}, {{1, 4}, 18}}));
    std::map<std::pair<int, int>, double> first;
    for (const auto& e : Only({TEvent::Cell})) first.emplace(std::make_pair(e.a, e.b), e.angle2);
    // The first step shows π/9 = 20° for an increment of 8, which is 2.5° per unit.
    EXPECT_NEAR(first[std::make_pair(1, 1)], Pi / 9, 1e-12);  // 8 x 2.5 degrees
    EXPECT_NEAR(first[std::make_pair(1, 4)], -Pi / 9, 1e-12);
    EXPECT_EQ(Count(TEvent::Wait), 18);
    EXPECT_EQ(log.back().kind, TEvent::Board);
    // The whirl returns the cell to its starting angle of 0.
    EXPECT_EQ(board.Compas2(1, 1).GetAngle(), 0.0);
}

// Round 1 has 3 picks at (1,1). The first draw flips to −8, and the increment stays −8 for all six
// triples, so each layer gets −24. The first repaint shows −24 × π/72. Round 2 gets 3 × 3 / 8 = 1
// pick, which starts again at +8.
TEST_F(Whirl, TheIncrementCarriesOverWithinARoundAndStartsAtPlusEightInEach) {
    TScriptedRandom script(log);
    script.Seed()
        .R(0.9).I(4, 0).I(4, 0).R(0.1).I(4, 0).I(4, 0)  // round 1: flips to -8 and keeps it
        .R(0.1).I(4, 0).I(4, 0).R(0.1).I(4, 0).I(4, 0)
        .R(0.1).I(4, 0).I(4, 0).R(0.1).I(4, 0).I(4, 0)
        .R(0.1).I(4, 1).I(4, 1).R(0.1).I(4, 1).I(4, 1);  // round 2, one pick: +8 again
    Use(script);

    board.Whirl(2, 3);

    EXPECT_EQ(script.Left(), 0u);
    const auto repaints = Only({TEvent::Cell});
    ASSERT_EQ(repaints.size(), 36u);
    EXPECT_EQ(std::make_pair(repaints[0].a, repaints[0].b), std::make_pair(1, 1));
    EXPECT_NEAR(repaints[0].angle1, -24 * Pi / 72, 1e-12);
    EXPECT_NEAR(repaints[0].angle2, -24 * Pi / 72, 1e-12);
    EXPECT_EQ(std::make_pair(repaints[18].a, repaints[18].b), std::make_pair(2, 2));
    EXPECT_NEAR(repaints[18].angle1, 8 * Pi / 72, 1e-12);
    EXPECT_NEAR(repaints[18].angle2, 8 * Pi / 72, 1e-12);
}

// A count of zero or below makes rounds that only wait 18 each. Zero or negative rounds do not
// wait at all. The reseed and the closing board repaint happen either way.
TEST_F(Whirl, RoundsWithoutPicksOnlyWait) {
    struct Row {
        int rounds, count, waits;
    };
    for (const Row t : {Row{1, 0, 18}, Row{2, 0, 36}, Row{0, 12, 0}, Row{-1, 12, 0}, Row{2, -3, 36}}) {
        SCOPED_TRACE(testing::Message() << "Whirl(" << t.rounds << ", " << t.count << ")");
        ClearRecords();
        TScriptedRandom script(log);
        script.Seed();
        Use(script);

        board.Whirl(t.rounds, t.count);

        std::vector<TEvent::Kind> expected{TEvent::Reseed};
        expected.insert(expected.end(), t.waits, TEvent::Wait);
        expected.push_back(TEvent::Board);
        std::vector<TEvent::Kind> kinds;
        for (const auto& e : log) kinds.push_back(e.kind);
        EXPECT_EQ(kinds, expected);
        EXPECT_EQ(script.Left(), 0u);
        SetRandomScript(nullptr);
    }
}

// Each round's pick count is the previous one × 3 / 8, rounded down. For example, 100 → 37 → 13 →
// 4 → 1, and 12 → 4 → 1 → 0.
TEST_F(Whirl, PicksShrinkToThreeEighthsEachRound) {
    struct Row {
        int rounds, count;
        std::vector<int> picks;
    };
    const Row rows[] = {
        {4, 12, {12, 4, 1, 0}},
        {3, 32, {32, 12, 4}},
        {1, 20, {20}},
        {5, 100, {100, 37, 13, 4, 1}},
    };
    for (const auto& t : rows) {
        SCOPED_TRACE(testing::Message() << "Whirl(" << t.rounds << ", " << t.count << ")");
        ClearRecords();
        TSeededRandom random(log, 5);
        Use(random);

        board.Whirl(t.rounds, t.count);

        std::vector<int> draws(t.rounds, 0);
        int waits = 0;
        for (const auto& e : log) {
            if (e.kind == TEvent::Wait) ++waits;
            if (e.kind == TEvent::Real || e.kind == TEvent::Int) {
                // A draw is credited to the round whose 18 waits have not yet all passed. Within a
                // pick, draws 0 and 3 must be reals and the others integer draws below 4.
                const int i = static_cast<int>(draws.at(waits / 18)++ % 6);
                EXPECT_EQ(e.kind, (i == 0 || i == 3) ? TEvent::Real : TEvent::Int);
                if (e.kind == TEvent::Int) {
                    EXPECT_EQ(e.a, 4);
                }
            }
        }
        EXPECT_EQ(waits, 18 * t.rounds);
        std::vector<int> picks;
        // Each pick costs exactly 6 draws.
        for (int d : draws) picks.push_back(d / 6);
        EXPECT_EQ(picks, t.picks);
        SetRandomScript(nullptr);
    }
}

// Handle h of level 1 turns only the layer-1 compass of cell h, by one eighth; at level 2
// by three. The scripted draws name every move of the new game.
class NewGame : public BoardTest {
protected:
    // The phase is recorded so that Expected can count only the moves that follow a nested event.
    struct Move {
        int handle;
        bool right;
        int phase;  // 0 opening, 1 instant, 2 closing
    };

    void SetUp() override {
        BoardTest::SetUp();
        for (int h = 1; h <= 16; ++h) {
            // Cells is 0-based here, so handle h maps to row (h − 1) / 4 and column (h − 1) % 4.
            board.FRules1[1][h].Cells[(h - 1) / 4][(h - 1) % 4] = 1;
            board.FRules1[2][h].Cells[(h - 1) / 4][(h - 1) % 4] = 3;
        }
        // Layer 1 starts at (r + c) % 5 eighths and layer 2 at zero.
        SetAngles([](int r, int c, int layer) { return layer == 1 ? ((r + c) % 5) * Pi / 4 : 0.0; });
    }

    // Each pick lands both increments on cell (1,1) without a sign flip.
    static void Picks(TScriptedRandom& s, int n) {
        for (int i = 0; i < n; ++i) s.R(0.1).I(4, 0).I(4, 0).R(0.1).I(4, 0).I(4, 0);
    }

    // reseedAt: the ProcessMessages point (1 to 3) where a nested handler re-seeds, or 0.
    std::vector<Move> Script(TScriptedRandom& s, bool extraTurns, int reseedAt) {
        std::vector<Move> moves;
        auto animated = [&](int handle, bool right, int phase, int times) {
            for (int i = 0; i < times; ++i) {
                // With extra turns on, each animated move draws one real. 0.2 is not above half,
                // so no extra turn follows.
                if (extraTurns) s.R(0.2);
                moves.push_back({handle, right, phase});
            }
        };
        s.Seed();
        s.I(8, 2).R(0.5);  // handle 3; exactly 0.5 is not below
        animated(3, false, 0, 2);
        s.I(8, 6).R(0.4999);  // handle 15
        animated(15, true, 0, 2);
        // A nested reset reseeds too, so its seed must precede the whirl's own.
        if (reseedAt == 1) s.Seed();
        s.Seed();
        Picks(s, 20);
        // The instant moves cycle these reals. Below 0.9 turns right, so 0.9 and 0.95 turn left.
        const double reals[] = {0.0, 0.89, 0.9, 0.95, 0.5};
        for (int i = 0; i < 201; ++i) {
            const double r = reals[i % 5];
            s.R(r).I(16, i % 16);
            moves.push_back({i % 16 + 1, r < 0.9, 1});
        }
        if (reseedAt == 2 || reseedAt == 3) s.Seed();
        s.Seed();
        // These 48 picks are the 32, 12 and 4 of a three-round whirl starting at 32.
        Picks(s, 32 + 12 + 4);
        s.I(16, 9).R(0.3);  // handle 10, right
        animated(10, true, 2, 2);
        s.R(0.9).I(16, 0);  // left, handle 1
        animated(1, false, 2, 1);
        return moves;
    }

    // The eighths of cell h's layer-1 compass after the moves from the given phase on.
    static double Expected(const std::vector<Move>& moves, int handle, double start, int fromPhase,
                           int levelChangePhase) {
        double eighths = 0;
        for (const auto& m : moves)
            if (m.handle == handle && m.phase >= fromPhase)
                eighths += (m.right ? 1 : -1) * (m.phase >= levelChangePhase ? 3 : 1);
        return start + eighths * Pi / 4;
    }

    // Handle and direction of each animated move, read from its repaints.
    std::vector<Move> AnimatedMoves() const {
        std::vector<Move> out;
        std::vector<TEvent> segment;
        for (const auto& e : Only({TEvent::Cell, TEvent::Board})) {
            if (e.kind == TEvent::Cell) {
                segment.push_back(e);
                continue;
            }
            // Twelve repaints of one cell between two board repaints mark one animated move. Whirl
            // segments are skipped because they do not have exactly twelve. The direction is the
            // sign of the angle change between the first two repaints.
            if (segment.size() == 12 && segment.front().a == segment.back().a &&
                segment.front().b == segment.back().b) {
                const int handle = (segment[0].a - 1) * 4 + segment[0].b;
                out.push_back({handle, AngleGap(segment[1].angle1, segment[0].angle1) > 0, 0});
            }
            segment.clear();
        }
        return out;
    }
};

TEST_F(NewGame, MovesFollowTheDrawsInOrderAndOnlyAnimatedMovesDrawExtraTurns) {
    for (bool extraTurns : {false, true}) {
        SCOPED_TRACE(extraTurns ? "with extra turns" : "without extra turns");
        SetAngles([](int r, int c, int layer) { return layer == 1 ? ((r + c) % 5) * Pi / 4 : 0.0; });
        ClearRecords();
        if (extraTurns) host.checked.insert(TOption::ExtraTurns);
        TScriptedRandom script(log);
        const auto moves = Script(script, extraTurns, 0);
        Use(script);

        board.NewGame();

        EXPECT_EQ(script.Left(), 0u);
        // 208 moves: 4 opening, 201 instant and 3 closing.
        ASSERT_EQ(moves.size(), 208u);
        for (int h = 1; h <= 16; ++h) {
            const int r = (h - 1) / 4 + 1, c = (h - 1) % 4 + 1;
            EXPECT_NEAR(AngleGap(board.Compas1(r, c).GetAngle(), Expected(moves, h, ((r + c) % 5) * Pi / 4, 0, 9)),
                        0, 1e-9) << "cell of handle " << h;
        }
        const auto animated = AnimatedMoves();
        const std::vector<std::pair<int, bool>> expectedAnimated{
            {3, false}, {3, false}, {15, true}, {15, true}, {10, true}, {10, true}, {1, false}};
        std::vector<std::pair<int, bool>> seen;
        for (const auto& m : animated) seen.push_back({m.handle, m.right});
        EXPECT_EQ(seen, expectedAnimated);
        // the 201 instant moves: 12 draws of the shown layer-1 compass each, on every cell
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 4; ++c) EXPECT_EQ(Cell(r, c).Polygons().size(), 201u * 12 * 4);
        const std::vector<TEvent::Kind> frame{
            TEvent::Board, TEvent::Board, TEvent::Board, TEvent::Board, TEvent::Messages,
            TEvent::Board,                                           // first whirl
            TEvent::Board, TEvent::Messages, TEvent::Window, TEvent::Messages,
            TEvent::Board,                                           // second whirl
            TEvent::Board, TEvent::Board, TEvent::Board};
        std::vector<TEvent::Kind> kinds;
        for (const auto& e : Only({TEvent::Board, TEvent::Messages, TEvent::Window, TEvent::Panel}))
            kinds.push_back(e.kind);
        EXPECT_EQ(kinds, frame);
        // 7 animated moves wait 12 each. The one-round whirl waits 18 and the three-round whirl 3
        // × 18.
        EXPECT_EQ(Count(TEvent::Wait), 7 * 12 + 18 + 3 * 18);
        // each instant move's pictures are seen at the display's pace, and the last of
        // them at once, before the board is repainted clean
        EXPECT_EQ(Count(TEvent::PacedFlush), 201);
        EXPECT_EQ(Count(TEvent::Flush), 1);
        const auto shown = Only({TEvent::PacedFlush, TEvent::Flush, TEvent::Board});
        const auto flush = std::find_if(shown.begin(), shown.end(), [](const TEvent& e) { return e.kind == TEvent::Flush; });
        ASSERT_TRUE(flush != shown.begin() && flush + 1 < shown.end());
        EXPECT_EQ(flush[-1].kind, TEvent::PacedFlush);
        EXPECT_EQ(flush[1].kind, TEvent::Board);
        SetRandomScript(nullptr);
        host.checked.erase(TOption::ExtraTurns);
    }
}

// A reset at point 1 discards the opening moves, and one at point 3 also discards the instant
// moves. A level change at point 1 or 2 triples every move from that phase on.
TEST_F(NewGame, NestedEventsAtTheThreePointsChangeWhatFollows) {
    struct Row {
        const char* what;
        int point;
        bool reset;  // else the level changes to 2
        int fromPhase, levelChangePhase;
    };
    const Row rows[] = {
        {"reset after the opening moves", 1, true, 1, 9},
        {"reset after the window repaint", 3, true, 2, 9},
        {"level 2 after the opening moves", 1, false, 0, 1},
        {"level 2 after the board repaint", 2, false, 0, 2},
    };
    for (const auto& t : rows) {
        SCOPED_TRACE(t.what);
        ClearRecords();
        board.FLevel = 1;
        SetAngles([](int r, int c, int layer) { return layer == 1 ? ((r + c) % 5) * Pi / 4 : 0.0; });
        TScriptedRandom script(log);
        // Only a reset reseeds, so a level change adds no seed to the script.
        const auto moves = Script(script, false, t.reset ? t.point : 0);
        Use(script);
        int ran = 0;
        host.onProcessMessages = [&](int n) {
            if (n != t.point) return;
            ++ran;
            if (t.reset)
                board.Reset();
            else
                board.FLevel = 2;
        };

        board.NewGame();

        host.onProcessMessages = nullptr;
        EXPECT_EQ(ran, 1);
        EXPECT_EQ(script.Left(), 0u);
        for (int h = 1; h <= 16; ++h) {
            const int r = (h - 1) / 4 + 1, c = (h - 1) % 4 + 1;
            const double start = t.reset ? 0.0 : ((r + c) % 5) * Pi / 4;
            EXPECT_NEAR(AngleGap(board.Compas1(r, c).GetAngle(),
                                 Expected(moves, h, start, t.fromPhase, t.levelChangePhase)),
                        0, 1e-9) << "cell of handle " << h;
        }
        SetRandomScript(nullptr);
    }
}

TEST_F(NewGame, OnALevelWithoutRulesEveryCompassEndsWhereItBegan) {
    board.FRules1 = {};
    board.FRules2 = {};
    SetAngles([](int r, int c, int layer) { return ((r * 3 + c + layer) % 8 - 3) * Pi / 4; });
    double before[2][4][4];
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) {
            before[0][r - 1][c - 1] = board.Compas1(r, c).GetAngle();
            before[1][r - 1][c - 1] = board.Compas2(r, c).GetAngle();
        }
    TSeededRandom random(log, 11);
    Use(random);

    board.NewGame();

    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) {
            EXPECT_NEAR(AngleGap(board.Compas1(r, c).GetAngle(), before[0][r - 1][c - 1]), 0, 1e-9);
            EXPECT_NEAR(AngleGap(board.Compas2(r, c).GetAngle(), before[1][r - 1][c - 1]), 0, 1e-9);
        }
    // Even with no rules, the whirls animate cells. The three reseeds belong to the new game and
    // its two whirls.
    EXPECT_GT(Count(TEvent::Cell), 0);  // the whirls still spin
    EXPECT_EQ(Count(TEvent::Reseed), 3);
}

}  // namespace
