// Needle colours, triangles and the drawing calls of the compass.
#include "pieces/Colors.h"
#include "pieces/Rotators.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

using Triangle = std::vector<TPoint>;

// Formats a colour as "$" and at least six uppercase hex digits, so a failed comparison shows
// readable colours. A value with bits above the low 24 prints more than six digits, so it never
// matches a six-digit expectation.
std::string Hex(TColor c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%06X", static_cast<unsigned>(c));
    return buf;
}

// The four colours one compass reports, held together so a whole set can be checked or rearranged
// in one step, as the half-turn test does.
struct NeedleColors {
    TColor northA, northB, southA, southB;
};

NeedleColors ColorsOf(const TCompas& c) {
    return {c.NorthColorA(), c.NorthColorB(), c.SouthColorA(), c.SouthColorB()};
}

// Compares through Hex so a mismatch prints both colours in hex. EXPECT rather than ASSERT means
// every wrong field of the four is reported, each labelled with its accessor.
void ExpectColors(const NeedleColors& actual, const NeedleColors& expected) {
    EXPECT_EQ(Hex(actual.northA), Hex(expected.northA)) << "NorthColorA";
    EXPECT_EQ(Hex(actual.northB), Hex(expected.northB)) << "NorthColorB";
    EXPECT_EQ(Hex(actual.southA), Hex(expected.southA)) << "SouthColorA";
    EXPECT_EQ(Hex(actual.southB), Hex(expected.southB)) << "SouthColorB";
}

// The worked example's colours at angle 0, per colour index.
const NeedleColors AtZero[3] = {
    {},
    {0x0D8F5E, 0x3BB272, 0x360A8F, 0x642EA3},
    {0x067164, 0x349478, 0x091974, 0x373D88},
};

// Every test leaves the shared drawing offset as the program starts it.
class CompassDrawing : public ::testing::Test {
protected:
    TRecordingCanvas canvas;
    // TurnOffset is shared by all compasses and outlives a single test, so every test that sets it
    // relies on this reset to leave later tests at zero.
    void TearDown() override { TurnOffset = 0; }

    // Centre (100, 100), south tip (100, 150), shoulders at x 85 and 115, north tip (100, 50).
    TCompas& Example(int colorIndex = 1) {
        // Scale 100, visible, with the given colour index. The compass starts at the origin, so
        // MoveBy puts its centre at (100, 100). Each call makes a new compass, so every loop pass
        // gets a fresh one at angle 0.
        compasses.push_back(std::make_unique<TCompas>(&canvas, 100, true, colorIndex));
        compasses.back()->MoveBy(DPoint(100, 100));
        return *compasses.back();
    }

private:
    // Owns every compass Example makes for the whole test. unique_ptr keeps each compass at a
    // fixed address, so references handed out earlier stay valid when later push_backs reallocate
    // the vector.
    std::vector<std::unique_ptr<TCompas>> compasses;
};

// Entry 0 of AtZero is never read; the loop uses only indices 1 and 2, so the table is indexed by
// colour index directly.
TEST_F(CompassDrawing, ColoursAtAngleZeroForBothLayers) {
    for (int index : {1, 2}) {
        SCOPED_TRACE("colour index " + std::to_string(index));
        ExpectColors(ColorsOf(Example(index)), AtZero[index]);
    }
}

TEST_F(CompassDrawing, HalfTermsAtEighthTurnGoToEven) {
    // Green terms 32.5 and -17.5 become 32 and -18.
    TCompas& c = Example(1);
    // A single Rotate from 0 puts the angle exactly on the eighth turn, where the green terms fall
    // on halves.
    c.Rotate(Pi / 4);
    EXPECT_EQ(Hex(c.NorthColorB()), Hex(0x3BB97F));
    EXPECT_EQ(Hex(c.NorthColorA()), Hex(0x0D8751));
}

// For each layer and for both +π and -π the compass is fresh. The assert confirms the angle is
// kept at exactly ±π and not wrapped; then each needle's A and B colours must be those of angle 0,
// swapped.
TEST_F(CompassDrawing, HalfTurnExchangesTheHalvesOfEachNeedle) {
    for (int index : {1, 2}) {
        SCOPED_TRACE("colour index " + std::to_string(index));
        for (double angle : {Pi, -Pi}) {
            TCompas& c = Example(index);
            c.Rotate(angle);
            ASSERT_EQ(c.GetAngle(), angle);
            const NeedleColors& z = AtZero[index];
            ExpectColors(ColorsOf(c), {z.northB, z.northA, z.southB, z.southA});
        }
    }
}

// Channel 0 is the lowest byte and is checked against the red range, channel 2 (the third byte)
// against blue. Entry 0 of each table is unused, so the tables are indexed by colour index.
TEST_F(CompassDrawing, ChannelsStayInTheirRangesAtEveryAngle) {
    struct Range {
        int lo, hi;
    };
    // Red, green, blue per base colour: north then south, index 1 then 2.
    const Range north[3][3] = {{}, {{79, 129}, {135, 185}, {11, 61}}, {{85, 135}, {105, 155}, {4, 54}}};
    const Range south[3][3] = {{}, {{128, 178}, {3, 53}, {52, 102}}, {{101, 151}, {18, 68}, {7, 57}}};
    // 20000 steps cover a full turn, so 20001 angles are checked for each colour index, with four
    // colours at each.
    const int steps = 20000;
    for (int index : {1, 2}) {
        TCompas& c = Example(index);
        // RotateTo(-π) starts the sweep at the bottom of the angle range.
        c.RotateTo(-Pi);
        for (int i = 0; i <= steps; ++i) {
            // The extra 1e-7 per step keeps the samples off an exact grid. It adds 20000 × 1e-7 =
            // 0.002 to the sweep, so the last steps pass π and go through the wrap.
            if (i > 0) c.Rotate(2 * Pi / steps + 1e-7);
            const NeedleColors all = ColorsOf(c);
            const TColor colors[4] = {all.northA, all.northB, all.southA, all.southB};
            for (int k = 0; k < 4; ++k) {
                // Colours 0 and 1 belong to the north needle and use its ranges; colours 2 and 3
                // use the south needle's.
                const Range(&r)[3] = k < 2 ? north[index] : south[index];
                const TColor col = colors[k];
                // Anything in the top byte fails the colour outright.
                bool ok = (col >> 24) == 0;
                for (int ch = 0; ch < 3; ++ch) {
                    const int v = static_cast<int>((col >> (8 * ch)) & 0xFF);
                    ok = ok && v >= r[ch].lo && v <= r[ch].hi;
                }
                // Stops at the first bad colour and reports its angle and hex value, so one bad
                // stretch of angles does not bury the output under thousands of failures.
                if (!ok) {
                    ADD_FAILURE() << "index " << index << " colour " << k << " at angle " << c.GetAngle() << ": "
                                  << Hex(col);
                    return;
                }
            }
        }
    }
}

TEST_F(CompassDrawing, DrawUsesTheColourFunctionsAtEveryAngle) {
    // Angles as moves, whirls and drags reach them, the exact eighths and halves, and a
    // seeded sweep: Draw works its colours out its own way and must land on the same.
    std::vector<double> angles;
    // 33 angles, k·π/16 for k from -16 to 16, which include the exact eighths, ±π/2 and ±π.
    for (int k = -16; k <= 16; ++k) angles.push_back(k * Pi / 16);
    TCompas& turned = Example();
    // Each value turns the compass by value × π/48, twelve times in a row, and records the
    // accumulated angle after every step. The list therefore holds angles carrying the rounding
    // that repeated Rotate calls build up, not clean multiples.
    for (int value : {1, 3, -2, 5, 8, -7, 2}) {
        for (int step = 0; step < 12; ++step) {
            turned.Rotate(-Pi / 4 / 12 * value);
            angles.push_back(turned.GetAngle());
        }
    }
    for (int step = 0; step < 18; ++step) {
        // The step is divided in long double and rounded back to double, which can differ in its
        // last bits from the plain double quotient.
        turned.Rotate(static_cast<double>(static_cast<long double>(Pi / 4) / 18 * -8));
        angles.push_back(turned.GetAngle());
    }
    // A fresh seed on each run, traced in any failure message so the same angles can be replayed.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> anywhere(-Pi, Pi);
    // 3000 angles, uniform over [-π, π).
    for (int i = 0; i < 3000; ++i) angles.push_back(anywhere(random));

    // Both layers at every angle in turn, and the whole sweep twice: the same angle comes
    // back for the other layer and on the second pass.
    TCompas* layers[3] = {nullptr, &Example(1), &Example(2)};
    // Each angle is visited for both layers and in two passes, so a colour left over from the
    // previous angle or from the other compass would show as a mismatch.
    for (int pass = 0; pass < 2; ++pass) {
        for (double angle : angles) {
            for (int index : {1, 2}) {
                TCompas& c = *layers[index];
                c.RotateTo(angle);
                // Clearing first leaves exactly this Draw's calls to inspect.
                canvas.calls.clear();
                c.Draw();
                std::vector<TColor> drawn;
                // Keeps only the pen and brush colours, in order, and drops the width and polygon
                // calls.
                for (const auto& call : canvas.calls)
                    if (call.kind == TCanvasCall::PenColor || call.kind == TCanvasCall::BrushColor)
                        drawn.push_back(static_cast<TColor>(call.value));
                // Two colours per triangle, pen then brush, in the order NE, NW, SW, SE. Each half
                // of a needle is outlined in the colour its partner half fills with, matching
                // ExampleDrawing.
                const std::vector<TColor> expected{c.NorthColorB(), c.NorthColorA(), c.NorthColorA(),
                                                   c.NorthColorB(), c.SouthColorA(), c.SouthColorB(),
                                                   c.SouthColorB(), c.SouthColorA()};
                // hexfloat prints the angle's exact bits, so a failing angle can be reproduced.
                ASSERT_EQ(drawn, expected)
                    << "angle " << std::hexfloat << c.GetAngle() << ", colour index " << index << ", pass " << pass;
            }
        }
    }
}

// The -3π/8 turn gives colours that differ from angle 0. Setting TurnOffset to 5π/4 afterwards
// must leave all four as they were.
TEST_F(CompassDrawing, ColoursFollowOnlyTheOwnAngleNotTheOffset) {
    TCompas& c = Example(2);
    c.Rotate(-3 * Pi / 8);
    const NeedleColors before = ColorsOf(c);
    TurnOffset = 5 * Pi / 4;
    ExpectColors(ColorsOf(c), before);
}

// One parameter set: name becomes the test's suffix, turnOffset is applied before the triangles
// are read, and ne to se are the expected rounded triangles in Draw's order.
struct TriangleCase {
    const char* name;
    double turnOffset;
    Triangle ne, nw, sw, se;
};

class CompassTriangles : public CompassDrawing, public ::testing::WithParamInterface<TriangleCase> {};

// The offset is set after the compass is placed, so the expected triangles show it applied only
// when they are read or drawn. The stored points must still be the same doubles afterwards.
TEST_P(CompassTriangles, OuterPointsTurnAboutTheCentreByTheOffset) {
    const TriangleCase& t = GetParam();
    TCompas& c = Example();
    // auto drops any reference, so this is a copy of the five points taken before the offset is
    // set.
    const auto stored = c.Points();
    TurnOffset = t.turnOffset;
    EXPECT_EQ(AsPolygon(c.NorthEastTriangle()), t.ne);
    EXPECT_EQ(AsPolygon(c.NorthWestTriangle()), t.nw);
    EXPECT_EQ(AsPolygon(c.SouthWestTriangle()), t.sw);
    EXPECT_EQ(AsPolygon(c.SouthEastTriangle()), t.se);

    c.Draw();
    // Draw must emit the same four triangles the accessors return, in the order NE, NW, SW, SE.
    EXPECT_EQ(canvas.Polygons(), (std::vector<Triangle>{t.ne, t.nw, t.sw, t.se}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(c.Points()[i].X, stored[i].X);
        EXPECT_EQ(c.Points()[i].Y, stored[i].Y);
    }
}

// Eighth-turn figures: the north tip, 50 above the centre, turns clockwise to (100 + 50 sin π/4,
// 100 − 50 cos π/4) ≈ (135.36, 64.64), which rounds to (135, 65). The east shoulder, 15 to the
// right, goes to ≈ (110.61, 110.61), which rounds to (111, 111). The centre stays at (100, 100).
INSTANTIATE_TEST_SUITE_P(
    WorkedExample, CompassTriangles,
    ::testing::Values(TriangleCase{"NoOffset",
                                   0,
                                   {{100, 100}, {115, 100}, {100, 50}},
                                   {{85, 100}, {100, 100}, {100, 50}},
                                   {{100, 150}, {85, 100}, {100, 100}},
                                   {{100, 150}, {100, 100}, {115, 100}}},
                      TriangleCase{"EighthTurnOffset",
                                   Pi / 4,
                                   {{100, 100}, {111, 111}, {135, 65}},
                                   {{89, 89}, {100, 100}, {135, 65}},
                                   {{65, 135}, {89, 89}, {100, 100}},
                                   {{65, 135}, {100, 100}, {111, 111}}}),
    [](const ::testing::TestParamInfo<TriangleCase>& info) { return std::string(info.param.name); });

// Scale 40 centred on (50, 60): a quarter turn sends the east shoulder (56, 60) to (50, 66) and
// the north tip (50, 40) to (70, 60), while the centre stays put. Turning the centre about the
// origin as well would send it to (-60, 50).
TEST_F(CompassDrawing, OffsetTurnsTheOuterPointsOnlyAboutAnOffCentreCompass) {
    // Off the origin a centre turned with the others would land elsewhere.
    TCompas c(&canvas, 40, true, 1);
    c.MoveBy(DPoint(50, 60));
    TurnOffset = Pi / 2;
    EXPECT_EQ(AsPolygon(c.NorthEastTriangle()), (Triangle{{50, 60}, {50, 66}, {70, 60}}));
    EXPECT_EQ(AsPolygon(c.SouthWestTriangle()), (Triangle{{30, 60}, {50, 54}, {50, 60}}));
}

// Each case moves the centre so that one shoulder rounds down and the other up, both reaching an
// even neighbour.
TEST_F(CompassDrawing, CornersOnHalfPixelsRoundToEven) {
    struct Case {
        double dx, dy;
        TPoint centre, south, west, east, north;
    };
    // Scale 10 puts the shoulders 1.5 from the centre, scale 1 the tips 0.5.
    const Case cases[] = {
        {11, 0, {11, 0}, {11, 5}, {10, 0}, {12, 0}, {11, -5}},   // 9.5 -> 10, 12.5 -> 12
        {12, 0, {12, 0}, {12, 5}, {10, 0}, {14, 0}, {12, -5}},   // 10.5 -> 10, 13.5 -> 14
    };
    for (const Case& k : cases) {
        TCompas c(&canvas, 10, true, 1);
        c.MoveBy(DPoint(k.dx, k.dy));
        EXPECT_EQ(AsPolygon(c.NorthEastTriangle()), (Triangle{k.centre, k.east, k.north}));
        EXPECT_EQ(AsPolygon(c.SouthWestTriangle()), (Triangle{k.south, k.west, k.centre}));
    }
    // Scale 1 at (0.5, 13): the centre x of 0.5 rounds to 0, and the shoulders at 0.35 and 0.65
    // round to 0 and 1. The north-west triangle therefore collapses onto two equal corners at (0,
    // 13) and must still come out as given.
    TCompas tips(&canvas, 1, true, 1);
    tips.MoveBy(DPoint(0.5, 13));  // north tip 12.5, south tip 13.5, centre x 0.5
    EXPECT_EQ(AsPolygon(tips.SouthEastTriangle()), (Triangle{{0, 14}, {0, 13}, {1, 13}}));
    EXPECT_EQ(AsPolygon(tips.NorthWestTriangle()), (Triangle{{0, 13}, {0, 13}, {0, 12}}));
}

// Two recorded calls match when their kind, value and points are all equal.
bool SameCall(const TCanvasCall& a, const TCanvasCall& b) {
    return a.kind == b.kind && a.value == b.value && a.points == b.points;
}

// names is indexed by kind, so it relies on the kinds running 0 to 4 in this order. Colours print
// as hex, widths as decimal, and every point follows.
std::string Describe(const TCanvasCall& c) {
    static const char* names[] = {"PenWidth", "PenColor", "BrushColor", "Polygon", "Rectangle"};
    std::string s = names[c.kind];
    if (c.kind == TCanvasCall::PenColor || c.kind == TCanvasCall::BrushColor)
        s += " " + Hex(static_cast<TColor>(c.value));
    else if (c.kind == TCanvasCall::PenWidth)
        s += " " + std::to_string(c.value);
    for (const TPoint& p : c.points) s += " (" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")";
    return s;
}

// The size is asserted first, so the loop never indexes past either list. Each mismatched call
// then reports both sides.
void ExpectCalls(const std::vector<TCanvasCall>& actual, const std::vector<TCanvasCall>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(SameCall(actual[i], expected[i]))
            << "call " << i << ": " << Describe(actual[i]) << ", wanted " << Describe(expected[i]);
}

// The 13 calls Draw should make for Example(index) at angle 0 with no offset: one pen width of 1,
// then pen, brush and polygon for each of the four triangles. Triangle i therefore fills entries
// 1+3i to 3+3i.
std::vector<TCanvasCall> ExampleDrawing(int index) {
    const NeedleColors& z = AtZero[index];
    auto pen = [](TColor c) { return TCanvasCall{TCanvasCall::PenColor, static_cast<int>(c), {}}; };
    auto brush = [](TColor c) { return TCanvasCall{TCanvasCall::BrushColor, static_cast<int>(c), {}}; };
    // Polygon calls carry 0 as their value.
    auto poly = [](Triangle t) { return TCanvasCall{TCanvasCall::Polygon, 0, std::move(t)}; };
    return {
        {TCanvasCall::PenWidth, 1, {}},
        pen(z.northB), brush(z.northA), poly({{100, 100}, {115, 100}, {100, 50}}),
        pen(z.northA), brush(z.northB), poly({{85, 100}, {100, 100}, {100, 50}}),
        pen(z.southA), brush(z.southB), poly({{100, 150}, {85, 100}, {100, 100}}),
        pen(z.southB), brush(z.southA), poly({{100, 150}, {100, 100}, {115, 100}}),
    };
}

// The calls are cleared for each index, so each Draw is compared on its own.
TEST_F(CompassDrawing, DrawSetsPenAndBrushBeforeEachTriangleInOrder) {
    for (int index : {1, 2}) {
        SCOPED_TRACE("colour index " + std::to_string(index));
        canvas.calls.clear();
        Example(index).Draw();
        ExpectCalls(canvas.calls, ExampleDrawing(index));
    }
}

// A surface of which only a part can still show.
class TPartlyVisibleCanvas : public TRecordingCanvas {
public:
    // The rectangle VisibleRect reports; each case sets it before drawing.
    TRect visible;
    TRect VisibleRect() const override { return visible; }
};

// A visible bottom of 99 drops both south triangles while 100 keeps them, pinning the boundary
// row. A left edge of 102 keeps only the east halves, NE and SE. A left edge of 153, or an empty
// rectangle, draws nothing at all.
TEST_F(CompassDrawing, LeavesOutTrianglesThatCannotTouchTheVisiblePart) {
    struct Case {
        const char* name;
        TRect visible;
        std::vector<int> drawn;  // indices in drawing order
    };
    // The example's triangles span y 50..100 (north) and 100..150 (south), x 85..115.
    const Case cases[] = {
        {"everything", TRecordingCanvas().VisibleRect(), {0, 1, 2, 3}},
        {"above the outline of the south needle", {0, 0, 200, 99}, {0, 1}},
        {"the outline row of the south needle", {0, 0, 200, 100}, {0, 1, 2, 3}},
        {"right of the west half's outline", {102, 0, 300, 300}, {0, 3}},
        {"beyond the reach of the tips", {153, 0, 300, 300}, {}},
        {"nothing", {0, 0, 0, 0}, {}},
    };
    // ExampleDrawing(1) is the full picture that every expected list is cut from.
    const std::vector<TCanvasCall> whole = ExampleDrawing(1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TPartlyVisibleCanvas part;
        part.visible = k.visible;
        TCompas c(&part, 100, true, 1);
        c.MoveBy(DPoint(100, 100));
        c.Draw();
        std::vector<TCanvasCall> expected;
        // The pen width call appears only when at least one triangle is drawn.
        if (!k.drawn.empty()) expected.push_back(whole[0]);
        // Copies triangle i's pen, brush and polygon: entries 1+3i up to but not including 4+3i.
        for (int i : k.drawn) expected.insert(expected.end(), whole.begin() + 1 + 3 * i, whole.begin() + 4 + 3 * i);
        ExpectCalls(part.calls, expected);
    }
}

// Two draws give 26 calls, 13 each. The first 13 still match the angle-0 picture, so nothing was
// erased or redrawn in between. Polygon 4 is the second drawing's NE triangle after a quarter
// turn: the east shoulder moves to (100, 115) and the north tip to (150, 100).
TEST_F(CompassDrawing, DrawingTwiceLeavesBothPicturesWithNothingErased) {
    TCompas& c = Example();
    c.Draw();
    c.Rotate(Pi / 2);
    c.Draw();
    ASSERT_EQ(canvas.calls.size(), 26u);
    const std::vector<TCanvasCall> first(canvas.calls.begin(), canvas.calls.begin() + 13);
    ExpectCalls(first, ExampleDrawing(1));
    EXPECT_EQ(canvas.Polygons()[4], (Triangle{{100, 100}, {100, 115}, {150, 100}}));
}

// The compass is built hidden, so neither Draw nor Rotate reaches the canvas.
TEST_F(CompassDrawing, HiddenCompassMakesNoCanvasCall) {
    TCompas c(&canvas, 100, false, 1);
    c.MoveBy(DPoint(100, 100));
    c.Draw();
    c.Rotate(Pi / 3);
    c.Draw();
    EXPECT_TRUE(canvas.calls.empty());
}

// Hiding a shown compass makes no canvas call, so nothing is erased. A Draw while hidden and a
// second Hide make no calls either.
TEST_F(CompassDrawing, HideDrawsNothingAndLaterDrawsStayEmpty) {
    TCompas& c = Example();
    c.Hide();
    EXPECT_FALSE(c.Visible());
    c.Draw();
    c.Hide();
    EXPECT_TRUE(canvas.calls.empty());
}

// Show on a compass that is already visible still draws the whole picture. On a hidden compass it
// also sets Visible and draws with that compass's colour index 2.
TEST_F(CompassDrawing, ShowDrawsAtOnceEvenWhenAlreadyShown) {
    TCompas& shown = Example();
    shown.Show();
    ExpectCalls(canvas.calls, ExampleDrawing(1));

    canvas.calls.clear();
    TCompas hidden(&canvas, 100, false, 2);
    hidden.MoveBy(DPoint(100, 100));
    hidden.Show();
    EXPECT_TRUE(hidden.Visible());
    ExpectCalls(canvas.calls, ExampleDrawing(2));
}

// Show and Hide called through a TRotator reference reach the compass: Hide draws nothing, and
// Show draws the four triangles.
TEST_F(CompassDrawing, ShowAndHideDispatchThroughTheBase) {
    TCompas& c = Example();
    TRotator& piece = c;
    piece.Hide();
    EXPECT_TRUE(canvas.calls.empty());
    piece.Show();
    EXPECT_EQ(canvas.Polygons().size(), 4u);
}

}  // namespace
