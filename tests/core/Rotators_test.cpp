// Geometry, turning and the delay of the rotating piece.
#include "pieces/Rotators.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

// Compares all five points within tol and traces each by its index.
void ExpectPointsNear(const std::array<TDPoint, 5>& actual, const std::array<TDPoint, 5>& expected,
                      double tol) {
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_NEAR(actual[i].X, expected[i].X, tol);
        EXPECT_NEAR(actual[i].Y, expected[i].Y, tol);
    }
}

// A scale-40 compass centred on (50, 60), the piece most cases start from.
class PlacedCompass : public ::testing::Test {
protected:
    TRecordingCanvas canvas;
    // Scale 40, visible, colour index 1; SetUp then centres it on (50, 60) before each test.
    TCompas compass{&canvas, 40, true, 1};
    void SetUp() override { compass.MoveBy(DPoint(50, 60)); }
};

// Points run centre, south, west, east, north. Scale 40 puts the tips 20 and the shoulders 6 from
// the origin. Construction makes no canvas call, whether the compass is visible or not.
TEST(RotatorConstruction, ScalesTheUnitShapeAboutTheOriginAndDrawsNothing) {
    for (bool visible : {true, false}) {
        TRecordingCanvas canvas;
        TCompas compass(&canvas, 40, visible, 2);
        ExpectPointsNear(compass.Points(), {{{0, 0}, {0, 20}, {-6, 0}, {6, 0}, {0, -20}}}, 1e-12);
        EXPECT_EQ(compass.GetAngle(), 0.0);
        EXPECT_EQ(compass.Visible(), visible);
        EXPECT_TRUE(canvas.calls.empty());
    }
}

// MoveBy adds the delta to all five points, the centre included, and draws nothing.
TEST_F(PlacedCompass, MoveByShiftsAllFivePointsCentreIncluded) {
    ExpectPointsNear(compass.Points(), {{{50, 60}, {50, 80}, {44, 60}, {56, 60}, {50, 40}}}, 1e-12);
    compass.MoveBy(DPoint(-10.5, 2.25));
    ExpectPointsNear(compass.Points(), {{{39.5, 62.25}, {39.5, 82.25}, {33.5, 62.25}, {45.5, 62.25}, {39.5, 42.25}}},
                     1e-12);
    EXPECT_TRUE(canvas.calls.empty());
}

// Screen y grows downward, so a positive quarter turn sends north (0, -0.5) to east (0.5, 0) and
// west to north. The half turn about (10, 5) negates the offset (3, 2), giving (7, 3).
TEST(RotatePoint, PositiveAngleTurnsClockwiseOnScreen) {
    const TDPoint north = TRotator::RotatePoint(DPoint(0, -0.5), DPoint(0, 0), Pi / 2);
    EXPECT_NEAR(north.X, 0.5, 1e-15);
    EXPECT_NEAR(north.Y, 0, 1e-15);
    const TDPoint west = TRotator::RotatePoint(DPoint(-0.15, 0), DPoint(0, 0), Pi / 2);
    EXPECT_NEAR(west.X, 0, 1e-15);
    EXPECT_NEAR(west.Y, -0.15, 1e-15);
    const TDPoint offCentre = TRotator::RotatePoint(DPoint(13, 7), DPoint(10, 5), Pi);
    EXPECT_NEAR(offCentre.X, 7, 1e-12);
    EXPECT_NEAR(offCentre.Y, 3, 1e-12);
}

// A quarter turn moves the south tip (50, 80) to (30, 60) and the north tip to (70, 60). The
// centre stays, the angle is stored exactly, and nothing is drawn.
TEST_F(PlacedCompass, RotateByQuarterTurnMovesTipsAboutTheCentre) {
    compass.Rotate(Pi / 2);
    ExpectPointsNear(compass.Points(), {{{50, 60}, {30, 60}, {50, 54}, {50, 66}, {70, 60}}}, 1e-9);
    EXPECT_EQ(compass.GetAngle(), Pi / 2);
    EXPECT_TRUE(canvas.calls.empty());
}

// Four eighths reach π exactly and keep it, the fifth passes π and wraps to -3π/4, and the eighth
// lands on exactly 0.
TEST_F(PlacedCompass, EightEighthsEndAtPiThenWrapThenExactlyZero) {
    struct Step {
        double angle;
        bool exact;
    };
    const Step steps[8] = {{Pi / 4, false},      {Pi / 2, false},  {3 * Pi / 4, false}, {Pi, true},
                           {-3 * Pi / 4, false}, {-Pi / 2, false}, {-Pi / 4, false},    {0, true}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("call " + std::to_string(i + 1));
        compass.Rotate(Pi / 4);
        if (steps[i].exact)
            EXPECT_EQ(compass.GetAngle(), steps[i].angle);
        else
            EXPECT_NEAR(compass.GetAngle(), steps[i].angle, 1e-12);
    }
    // A whole turn of the points, whatever the wrap did to the angle.
    ExpectPointsNear(compass.Points(), {{{50, 60}, {50, 80}, {44, 60}, {56, 60}, {50, 40}}}, 1e-9);
}

struct RotateCase {
    const char* name;
    double start;  // reached by RotateTo from 0
    double delta;
    double expected;
    bool exact;
};

class RotateAngle : public ::testing::TestWithParam<RotateCase> {};

// The start is asserted exact first, so each case checks only what one Rotate does. Every result
// must lie in [-π, π].
TEST_P(RotateAngle, SnapsNearZeroThenWrapsIntoRange) {
    const RotateCase& c = GetParam();
    TRecordingCanvas canvas;
    TCompas compass(&canvas, 40, true, 1);
    compass.RotateTo(c.start);
    ASSERT_EQ(compass.GetAngle(), c.start);
    compass.Rotate(c.delta);
    if (c.exact)
        EXPECT_EQ(compass.GetAngle(), c.expected);
    else
        EXPECT_NEAR(compass.GetAngle(), c.expected, 1e-12);
    EXPECT_GE(compass.GetAngle(), -Pi);
    EXPECT_LE(compass.GetAngle(), Pi);
}

// The cases show that snapping to 0 covers magnitudes up to and including 0.0001: 0.00005 and
// -0.0001 snap, while 0.00011 stays. Snapping is judged before the wrap, and ±π are kept as they
// are. Larger sums drop whole turns, so 3 + 7 = 10 becomes 10 − 4π.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotateAngle,
    ::testing::Values(RotateCase{"ZeroAtPiStays", Pi, 0, Pi, true},
                      RotateCase{"ZeroAtMinusPiStays", -Pi, 0, -Pi, true},
                      RotateCase{"ToPiIsNotWrapped", 0, Pi, Pi, true},
                      RotateCase{"ToMinusPiIsNotWrapped", 0, -Pi, -Pi, true},
                      RotateCase{"TinyTurnSnapsToZero", 0, 0.00005, 0, true},
                      RotateCase{"SnapIncludesItsBound", 0, -0.0001, 0, true},
                      RotateCase{"JustPastTheBoundIsKept", 0, 0.00011, 0.00011, true},
                      RotateCase{"SumNearZeroSnaps", 0.3, -0.30006, 0, true},
                      // 3.1416 + 3.14155 in one sum: near 0 only after the wrap, so not snapped.
                      RotateCase{"NearZeroAfterWrapIsNotSnapped", 0, 3.1416 + 3.14155, 3.1416 + 3.14155 - 2 * Pi,
                                 false},
                      RotateCase{"PastPiWrapsToNegative", Pi, Pi / 4, -3 * Pi / 4, false},
                      RotateCase{"ThreePlusSeven", 3, 7, 3 + 7 - 4 * Pi, false},
                      RotateCase{"MinusThreeMinusSeven", -3, -7, -3 - 7 + 4 * Pi, false},
                      RotateCase{"TwentyTakesOffThreeTurns", 0, 20, 20 - 6 * Pi, false}),
    [](const ::testing::TestParamInfo<RotateCase>& info) { return std::string(info.param.name); });

// The same cases in decimals: 3.1416 + 3.14155 = 6.28315 wraps to 6.28315 − 2π ≈ -0.0000353 and is
// not snapped. 10 − 4π ≈ -2.5664, and 20 − 6π ≈ 1.1504.
TEST(RotateAngleValues, LongSumsEndWhereTheSpecifiedFiguresSay) {
    TRecordingCanvas canvas;
    TCompas compass(&canvas, 1, true, 1);
    compass.Rotate(3.1416 + 3.14155);
    EXPECT_NEAR(compass.GetAngle(), -0.0000353, 1e-7);
    EXPECT_NE(compass.GetAngle(), 0.0);
    compass.RotateTo(3);
    compass.Rotate(7);
    EXPECT_NEAR(compass.GetAngle(), -2.5664, 1e-4);
    compass.RotateTo(-3);
    compass.Rotate(-7);
    EXPECT_NEAR(compass.GetAngle(), 2.5664, 1e-4);
    compass.RotateTo(0);
    compass.Rotate(20);
    EXPECT_NEAR(compass.GetAngle(), 1.1504, 1e-4);
}

// The angle snaps to 0, but the points still turn by 0.00005. The north tip therefore sits at (50
// + 20 sin 0.00005, 60 − 20 cos 0.00005), off x 50, while the centre stays exactly at (50, 60).
TEST_F(PlacedCompass, SnappedAngleStillTurnsThePointsByTheDelta) {
    compass.Rotate(0.00005);
    EXPECT_EQ(compass.GetAngle(), 0.0);
    const TDPoint north = compass.Points()[4];
    EXPECT_NEAR(north.X, 50 + 20 * std::sin(0.00005), 1e-12);
    EXPECT_NEAR(north.Y, 60 - 20 * std::cos(0.00005), 1e-12);
    EXPECT_NE(north.X, 50.0);
    EXPECT_EQ(compass.Points()[0].X, 50.0);
    EXPECT_EQ(compass.Points()[0].Y, 60.0);
}

// From each start, including 3π/8 × 7 which wraps, a further turn and then RotateTo(0) must give
// exactly 0 and the starting points within 1e-9.
TEST_F(PlacedCompass, RotateToZeroEndsExactlyAtZeroFromAnyAngle) {
    const double starts[] = {Pi / 4, -3 * Pi / 4, Pi, -Pi, 1.2345, -0.00011, 0.3 + 0.6, 3 * Pi / 8 * 7};
    for (double start : starts) {
        SCOPED_TRACE(start);
        compass.RotateTo(start);
        compass.Rotate(0.1);
        compass.RotateTo(0);
        EXPECT_EQ(compass.GetAngle(), 0.0);
        ExpectPointsNear(compass.Points(), {{{50, 60}, {50, 80}, {44, 60}, {56, 60}, {50, 40}}}, 1e-9);
    }
}

// From -π/4, RotateTo(π/2) turns by 3π/4 and ends with the points of a quarter turn.
TEST_F(PlacedCompass, RotateToTurnsByTheDifference) {
    compass.Rotate(-Pi / 4);
    compass.RotateTo(Pi / 2);
    EXPECT_NEAR(compass.GetAngle(), Pi / 2, 1e-12);
    ExpectPointsNear(compass.Points(), {{{50, 60}, {30, 60}, {50, 54}, {50, 66}, {70, 60}}}, 1e-9);
}

TEST(RotateSweep, PointsTurnByExactlyTheDeltaAboutTheCentre) {
    // Two compasses take turns at the steps of moves, whirls and drags, each step coming
    // back many times, and at arbitrary turns: every Rotate must land on the very doubles
    // that turning each point by the delta itself gives.
    const unsigned seed = std::random_device{}();
    // The seed is traced so that a failing sweep can be replayed.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::vector<double> steps;
    // Steps are -(value × π/48) for value from -9 to 9 except 0; the long double step is added
    // after them.
    for (int value = -9; value <= 9; ++value)
        if (value != 0) steps.push_back(-Pi / 4 / 12 * value);
    steps.push_back(static_cast<double>(static_cast<long double>(Pi / 4) / 18 * -8));
    // Turns a few units in the last place apart must not be taken for one another.
    for (std::size_t i = 0, n = steps.size(); i < n; ++i)
        for (int ulps : {1, 7, 300}) {
            double near = steps[i];
            for (int u = 0; u < ulps; ++u) near = std::nextafter(near, 1.0);
            steps.push_back(near);
        }
    std::uniform_int_distribution<std::size_t> pick(0, steps.size() - 1);
    std::uniform_real_distribution<double> anywhere(-7, 7);

    TRecordingCanvas canvas;
    // Non-round scales and centres keep the coordinates away from small integers.
    TCompas first(&canvas, 47.56, true, 1);
    TCompas second(&canvas, 38.28, true, 2);
    first.MoveBy(DPoint(61, 60));
    second.MoveBy(DPoint(56, 57));
    for (int i = 0; i < 20000; ++i) {
        TCompas& c = i % 2 == 0 ? first : second;
        // Every fifth turn is a uniform delta in [-7, 7), which also forces wraps; the other turns
        // pick from the steps.
        const double delta = i % 5 == 4 ? anywhere(random) : steps[pick(random)];
        std::array<TDPoint, 5> expected = c.Points();
        // Expected points: each outer point turned by delta about the centre as it was before the
        // turn. The centre itself must not move.
        for (int k = 1; k <= 4; ++k) expected[k] = TRotator::RotatePoint(expected[k], expected[0], delta);
        c.Rotate(delta);
        for (int k = 0; k < 5; ++k) {
            // Exact double equality is required; the first mismatch fails and prints the delta in
            // hexfloat.
            if (c.Points()[k].X == expected[k].X && c.Points()[k].Y == expected[k].Y) continue;
            FAIL() << "turn " << i << " by " << std::hexfloat << delta << ", point " << k;
        }
    }
}

// Halves go to the even neighbour on both axes: 2.5 becomes 2, -2.5 becomes -2, 3.5 becomes 4 and
// 13.5 becomes 14. Other values go to the nearest integer, so -2.6 becomes -3.
TEST(DPointRound, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double x, y;
        TPoint expected;
    };
    const Case cases[] = {
        {2.5, -2.5, {2, -2}},     {3.5, -0.5, {4, 0}},     {0.5, -3.5, {0, -4}},     {12.5, 13.5, {12, 14}},
        {-1.5, 1.5, {-2, 2}},     {1.4999, 1.5001, {1, 2}}, {-2.6, 2.4, {-3, 2}},    {100, -100, {100, -100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(DPointRound(DPoint(c.x, c.y)), c.expected);
    }
}

class DelayTest : public ::testing::Test {
protected:
    // Clears both hooks, so later tests wait on the clock with no show step.
    void TearDown() override {
        SetDelayHook(nullptr);
        SetShowBeforeDelay(nullptr);
    }
};

TEST_F(DelayTest, NeverReturnsBeforeTheTimeHasPassed) {
    // A correctness check of the lower bound, not a speed limit.
    for (int ms : {1, 5}) {
        const auto start = std::chrono::steady_clock::now();
        Delay(ms);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_GE(elapsed, std::chrono::milliseconds(ms)) << ms;
    }
}

// Zero, a negative value and the lowest int must all return. The lowest is written as -2147483647
// - 1 because 2147483648 does not fit in int.
TEST_F(DelayTest, ZeroOrLessReturns) {
    Delay(0);
    Delay(-1);
    Delay(-2147483647 - 1);
}

// While hooked, Delay hands each wait to the hook in order. After the hook is removed, Delay(3)
// takes real time and the hook's list stays at 3 entries.
TEST_F(DelayTest, HookReceivesTheWaitsInsteadOfTheClock) {
    std::vector<int> waits;
    SetDelayHook([&](int ms) { waits.push_back(ms); });
    Delay(5);
    Delay(12);
    Delay(5);
    EXPECT_EQ(waits, (std::vector<int>{5, 12, 5}));

    SetDelayHook(nullptr);
    const auto start = std::chrono::steady_clock::now();
    Delay(3);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3));
    EXPECT_EQ(waits.size(), 3u);
}

// The show callback runs before each wait, whether the wait goes to the hook or the clock. With
// the clock, at least 3 ms pass after the show, so the wait starts after it.
TEST_F(DelayTest, ShowsWhatWasDrawnBeforeEveryWait) {
    std::vector<std::string> log;
    SetShowBeforeDelay([&] { log.push_back("show"); });
    SetDelayHook([&](int ms) { log.push_back("wait " + std::to_string(ms)); });
    Delay(5);
    Delay(12);
    EXPECT_EQ(log, (std::vector<std::string>{"show", "wait 5", "show", "wait 12"}));

    // With the clock, the wait begins after the show.
    SetDelayHook(nullptr);
    std::chrono::steady_clock::time_point shown;
    SetShowBeforeDelay([&] { shown = std::chrono::steady_clock::now(); });
    Delay(3);
    EXPECT_GE(std::chrono::steady_clock::now() - shown, std::chrono::milliseconds(3));
}

}  // namespace
