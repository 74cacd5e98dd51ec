// The rotating piece and the two-needle compass: geometry, turning and drawing.
#include "pieces/Rotators.h"

#include "pieces/Colors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

std::function<void(int)>& DelayHook() {
    static std::function<void(int)> hook;
    return hook;
}

std::function<void()>& ShowBeforeDelay() {
    static std::function<void()> show;
    return show;
}

// The values of a pure function of one double, kept by the argument's exact bits in a few
// slots: a lookup gives exactly what the function gives.
template <typename T, int Bits>
class TExactMemo {
public:
    template <typename F>
    const T& Of(double x, F&& compute) {
        const auto key = std::bit_cast<std::uint64_t>(x);
        TSlot& slot = FSlots[(key * 0x9E3779B97F4A7C15ull) >> (64 - Bits)];
        if (!slot.Used || slot.Key != key) {
            slot.Value = compute(x);
            slot.Key = key;
            slot.Used = true;
        }
        return slot.Value;
    }

private:
    struct TSlot {
        std::uint64_t Key = 0;
        bool Used = false;
        T Value{};
    };
    std::array<TSlot, 1 << Bits> FSlots{};
};

struct TSineCosine {
    double Sin, Cos;
};

// Turns and the drawing offset: every compass of a move turns by one of a few steps, and
// all are drawn turned by the same offset.
TSineCosine SineCosine(double angle) {
    static TExactMemo<TSineCosine, 6> memo;
    return memo.Of(angle, [](double a) { return TSineCosine{std::sin(a), std::cos(a)}; });
}

// (cos(phase + angle) + offset) * 25, halves to even (rint, as DPointRound); phases are
// eighths of pi.
int ColorTerm(double eighthsOfPi, double offset, double angle) {
    return static_cast<int>(std::rint((std::cos(eighthsOfPi * Pi / 8 + angle) + offset) * 25));
}

// The red, green and blue terms of one needle colour.
struct TNeedleTerms {
    bool A;  // an A colour; a B colour's phases lie half a turn further on
    double Phases[3];
    double Offsets[3];
};

constexpr TNeedleTerms NorthA{true, {5, 6, 7}, {1, 0.3, 1}};
constexpr TNeedleTerms NorthB{false, {-3, -2, -1}, {1, 0.3, 1}};
constexpr TNeedleTerms SouthA{true, {5, 6, 7}, {0.4, 1, 1}};
constexpr TNeedleTerms SouthB{false, {13, 14, 15}, {0.4, 1, 1}};

TColor Combine(TColor base, int red, int green, int blue) {
    // No channel leaves 0..255 with the base colours, so the sum never carries.
    return static_cast<TColor>(static_cast<std::int64_t>(base) + red + green * 256 + blue * 65536);
}

TColor NeedleColor(TColor base, const TNeedleTerms& t, double angle) {
    return Combine(base, ColorTerm(t.Phases[0], t.Offsets[0], angle), ColorTerm(t.Phases[1], t.Offsets[1], angle),
                   ColorTerm(t.Phases[2], t.Offsets[2], angle));
}

// The four colours of one angle at once, the same as NeedleColor gives each. Every phase is
// 5, 6 or 7 eighths of pi plus a whole number of half turns, so three cosines, taken from
// one sine and cosine of the angle, serve all twelve terms.
struct TNeedleColors {
    TColor NorthA, NorthB, SouthA, SouthB;
};

TNeedleColors NeedleColors(int colorIndex, double angle) {
    static const auto phases = [] {
        std::array<std::array<double, 2>, 3> cs{};
        for (int k = 0; k < 3; ++k) {
            const double phase = (5.0 + k) * Pi / 8;
            cs[k] = {std::cos(phase), std::sin(phase)};
        }
        return cs;
    }();
    const double co = std::cos(angle), si = std::sin(angle);
    double cosines[3];
    for (int k = 0; k < 3; ++k) cosines[k] = phases[k][0] * co - phases[k][1] * si;

    auto color = [&](TColor base, const TNeedleTerms& t) {
        int terms[3];
        for (int k = 0; k < 3; ++k) {
            const double v = ((t.A ? cosines[k] : -cosines[k]) + t.Offsets[k]) * 25;
            const double r = std::rint(v);
            // This cosine is a few units in the last place from the direct one: only a term
            // within a hair of a half could round the other way.
            terms[k] = std::fabs(std::fabs(v - r) - 0.5) < 1e-9 ? ColorTerm(t.Phases[k], t.Offsets[k], angle)
                                                                 : static_cast<int>(r);
        }
        return Combine(base, terms[0], terms[1], terms[2]);
    };
    return {color(NorthBaseColors[colorIndex], NorthA), color(NorthBaseColors[colorIndex], NorthB),
            color(SouthBaseColors[colorIndex], SouthA), color(SouthBaseColors[colorIndex], SouthB)};
}

// What NeedleColors gives, kept: a compass's angle is a sum of the same few steps, so the
// angles of a move recur across compasses and moves.
TNeedleColors NeedleColorsOf(int colorIndex, double angle) {
    static TExactMemo<TNeedleColors, 10> memo[3];
    return memo[colorIndex].Of(angle, [colorIndex](double a) { return NeedleColors(colorIndex, a); });
}

}  // namespace

TDPoint DPoint(double x, double y) { return {x, y}; }
TDPoint DPointAdd(TDPoint a, TDPoint b) { return {a.X + b.X, a.Y + b.Y}; }
TDPoint DPointSub(TDPoint a, TDPoint b) { return {a.X - b.X, a.Y - b.Y}; }
TDPoint DPointScale(TDPoint p, double k) { return {p.X * k, p.Y * k}; }

TPoint DPointRound(TDPoint p) {
    // rint rounds halves to even in the default rounding mode; unlike nearbyint it does not
    // save and restore the floating-point environment, which is slow on the drawing path
    return {static_cast<std::int32_t>(std::rint(p.X)), static_cast<std::int32_t>(std::rint(p.Y))};
}

const std::array<TDPoint, 5> DefaultPoints = {{{0, 0}, {0, 0.5}, {-0.15, 0}, {0.15, 0}, {0, -0.5}}};

double TurnOffset = 0;

void SetDelayHook(std::function<void(int ms)> hook) { DelayHook() = std::move(hook); }

void SetShowBeforeDelay(std::function<void()> show) { ShowBeforeDelay() = std::move(show); }

void Delay(int ms) {
    if (ShowBeforeDelay()) ShowBeforeDelay()();
    if (DelayHook()) {
        DelayHook()(ms);
        return;
    }
    if (ms <= 0) return;
    const auto start = std::chrono::steady_clock::now();
    const auto wait = std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() - start < wait) {
    }
}

TRotator::TRotator(TCanvas* canvas, double scale, bool visible, int colorIndex)
    : FScale(scale), FCanvas(canvas) {
    FPoints = DefaultPoints;
    ApplyScale();
    FAngle = 0;
    FVisible = visible;
    FColorIndex = colorIndex;
}

void TRotator::Show() {
    FVisible = true;
    Draw();
}

void TRotator::Hide() {
    FVisible = false;
    Draw();
}

void TRotator::MoveBy(TDPoint offset) {
    for (auto& p : FPoints) p = DPointAdd(p, offset);
}

void TRotator::ApplyScale() {
    for (auto& p : FPoints) p = DPointScale(p, FScale);
}

TDPoint TRotator::RotatePoint(TDPoint p, TDPoint c, double angle) {
    return RotatePoint(p, c, std::sin(angle), std::cos(angle));
}

TDPoint TRotator::RotatePoint(TDPoint p, TDPoint c, double s, double co) {
    const TDPoint d = DPointSub(p, c);
    return DPointAdd({d.X * co - d.Y * s, d.X * s + d.Y * co}, c);
}

void TRotator::Rotate(double delta) {
    FAngle += delta;
    if (std::fabs(FAngle) <= 0.0001) FAngle = 0;
    while (FAngle < -Pi) FAngle += 2 * Pi;
    while (FAngle > Pi) FAngle -= 2 * Pi;
    // The points turn by delta itself: a snap or a wrap must not jolt the drawing. A turn
    // of 0 (every compass that stands still in a move) leaves them where they are.
    if (delta == 0) return;
    const TSineCosine turn = SineCosine(delta);
    for (int i = 1; i <= 4; ++i) FPoints[i] = RotatePoint(FPoints[i], FPoints[0], turn.Sin, turn.Cos);
}

void TRotator::RotateTo(double target) { Rotate(target - FAngle); }

void TCompas::Show() { TRotator::Show(); }
void TCompas::Hide() { TRotator::Hide(); }

std::array<TPoint, 5> TCompas::Corners() const {
    const TSineCosine offset = SineCosine(TurnOffset);
    const double s = offset.Sin, co = offset.Cos;
    std::array<TPoint, 5> k;
    k[0] = DPointRound(FPoints[0]);
    for (int i = 1; i <= 4; ++i) k[i] = DPointRound(RotatePoint(FPoints[i], FPoints[0], s, co));
    return k;
}

namespace {

// The four triangles in drawing order (north-east, north-west, south-west, south-east),
// as corners 0 centre, 1 south tip, 2 west shoulder, 3 east shoulder, 4 north tip.
constexpr int TriangleCorners[4][3] = {{0, 3, 4}, {2, 0, 4}, {1, 2, 0}, {1, 0, 3}};

TTriangle Triangle(const std::array<TPoint, 5>& k, int which) {
    const int(&c)[3] = TriangleCorners[which];
    return {k[c[0]], k[c[1]], k[c[2]]};
}

// Whether a triangle, its one-pixel outline included, can touch the visible rectangle.
bool CanShow(const TRect& visible, const TTriangle& t) {
    const auto [minX, maxX] = std::minmax({t[0].X, t[1].X, t[2].X});
    const auto [minY, maxY] = std::minmax({t[0].Y, t[1].Y, t[2].Y});
    return visible.Touches(minX - 1, minY - 1, maxX + 1, maxY + 1);
}

}  // namespace

TTriangle TCompas::NorthEastTriangle() const { return Triangle(Corners(), 0); }
TTriangle TCompas::NorthWestTriangle() const { return Triangle(Corners(), 1); }
TTriangle TCompas::SouthWestTriangle() const { return Triangle(Corners(), 2); }
TTriangle TCompas::SouthEastTriangle() const { return Triangle(Corners(), 3); }

TColor TCompas::NorthColorA() const { return NeedleColor(NorthBaseColors[FColorIndex], NorthA, FAngle); }
TColor TCompas::NorthColorB() const { return NeedleColor(NorthBaseColors[FColorIndex], NorthB, FAngle); }
TColor TCompas::SouthColorA() const { return NeedleColor(SouthBaseColors[FColorIndex], SouthA, FAngle); }
TColor TCompas::SouthColorB() const { return NeedleColor(SouthBaseColors[FColorIndex], SouthB, FAngle); }

void TCompas::Draw() {
    if (!FVisible) return;
    const TRect visible = FCanvas->VisibleRect();
    // No turn moves a point further from the centre than the tips lie; add rounding and pen.
    const TPoint centre = DPointRound(FPoints[0]);
    const int reach = static_cast<int>(std::ceil(FScale / 2)) + 2;
    if (!visible.Touches(centre.X - reach, centre.Y - reach, centre.X + reach, centre.Y + reach)) return;

    const auto k = Corners();
    TTriangle triangles[4];
    bool shows[4];
    for (int i = 0; i < 4; ++i) {
        triangles[i] = Triangle(k, i);
        shows[i] = CanShow(visible, triangles[i]);
    }

    FCanvas->SetPenWidth(1);
    if (!(shows[0] || shows[1] || shows[2] || shows[3])) return;
    const TNeedleColors c = NeedleColorsOf(FColorIndex, FAngle);
    const TColor pens[4] = {c.NorthB, c.NorthA, c.SouthA, c.SouthB};
    const TColor brushes[4] = {c.NorthA, c.NorthB, c.SouthB, c.SouthA};
    for (int i = 0; i < 4; ++i) {
        if (!shows[i]) continue;
        FCanvas->SetPenColor(pens[i]);
        FCanvas->SetBrushColor(brushes[i]);
        FCanvas->Polygon(triangles[i]);
    }
}
