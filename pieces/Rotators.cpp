// The rotating piece and the two-needle compass: geometry, turning and drawing.
#include "pieces/Rotators.h"

#include "pieces/Colors.h"

#include <chrono>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

std::function<void(int)>& DelayHook() {
    static std::function<void(int)> hook;
    return hook;
}

// (cos(phase + angle) + offset) * 25, halves to even; phases are eighths of pi.
int ColorTerm(double eighthsOfPi, double offset, double angle) {
    return static_cast<int>(std::nearbyint((std::cos(eighthsOfPi * Pi / 8 + angle) + offset) * 25));
}

TColor NeedleColor(TColor base, double angle, double redPhase, double redOffset, double greenPhase,
                   double greenOffset, double bluePhase, double blueOffset) {
    // No channel leaves 0..255 with the base colours, so the sum never carries.
    const std::int64_t sum = static_cast<std::int64_t>(base) + ColorTerm(redPhase, redOffset, angle) +
                             ColorTerm(greenPhase, greenOffset, angle) * 256 +
                             ColorTerm(bluePhase, blueOffset, angle) * 65536;
    return static_cast<TColor>(sum);
}

}  // namespace

TDPoint DPoint(double x, double y) { return {x, y}; }
TDPoint DPointAdd(TDPoint a, TDPoint b) { return {a.X + b.X, a.Y + b.Y}; }
TDPoint DPointSub(TDPoint a, TDPoint b) { return {a.X - b.X, a.Y - b.Y}; }
TDPoint DPointScale(TDPoint p, double k) { return {p.X * k, p.Y * k}; }

TPoint DPointRound(TDPoint p) {
    // nearbyint rounds halves to even in the default rounding mode
    return {static_cast<std::int32_t>(std::nearbyint(p.X)), static_cast<std::int32_t>(std::nearbyint(p.Y))};
}

const std::array<TDPoint, 5> DefaultPoints = {{{0, 0}, {0, 0.5}, {-0.15, 0}, {0.15, 0}, {0, -0.5}}};

double TurnOffset = 0;

void SetDelayHook(std::function<void(int ms)> hook) { DelayHook() = std::move(hook); }

void Delay(int ms) {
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
    const TDPoint d = DPointSub(p, c);
    const double s = std::sin(angle);
    const double co = std::cos(angle);
    return DPointAdd({d.X * co - d.Y * s, d.X * s + d.Y * co}, c);
}

void TRotator::Rotate(double delta) {
    FAngle += delta;
    if (std::fabs(FAngle) <= 0.0001) FAngle = 0;
    while (FAngle < -Pi) FAngle += 2 * Pi;
    while (FAngle > Pi) FAngle -= 2 * Pi;
    // The points turn by delta itself: a snap or a wrap must not jolt the drawing.
    for (int i = 1; i <= 4; ++i) FPoints[i] = RotatePoint(FPoints[i], FPoints[0], delta);
}

void TRotator::RotateTo(double target) { Rotate(target - FAngle); }

void TCompas::Show() { TRotator::Show(); }
void TCompas::Hide() { TRotator::Hide(); }

namespace {

TPoint Turned(TDPoint p, TDPoint centre) {
    return DPointRound(TRotator::RotatePoint(p, centre, TurnOffset));
}

}  // namespace

std::vector<TPoint> TCompas::NorthEastTriangle() const {
    return {DPointRound(FPoints[0]), Turned(FPoints[3], FPoints[0]), Turned(FPoints[4], FPoints[0])};
}

std::vector<TPoint> TCompas::NorthWestTriangle() const {
    return {Turned(FPoints[2], FPoints[0]), DPointRound(FPoints[0]), Turned(FPoints[4], FPoints[0])};
}

std::vector<TPoint> TCompas::SouthWestTriangle() const {
    return {Turned(FPoints[1], FPoints[0]), Turned(FPoints[2], FPoints[0]), DPointRound(FPoints[0])};
}

std::vector<TPoint> TCompas::SouthEastTriangle() const {
    return {Turned(FPoints[1], FPoints[0]), DPointRound(FPoints[0]), Turned(FPoints[3], FPoints[0])};
}

TColor TCompas::NorthColorA() const {
    return NeedleColor(NorthBaseColors[FColorIndex], FAngle, 5, 1, 6, 0.3, 7, 1);
}
TColor TCompas::NorthColorB() const {
    return NeedleColor(NorthBaseColors[FColorIndex], FAngle, -3, 1, -2, 0.3, -1, 1);
}
TColor TCompas::SouthColorA() const {
    return NeedleColor(SouthBaseColors[FColorIndex], FAngle, 5, 0.4, 6, 1, 7, 1);
}
TColor TCompas::SouthColorB() const {
    return NeedleColor(SouthBaseColors[FColorIndex], FAngle, 13, 0.4, 14, 1, 15, 1);
}

void TCompas::Draw() {
    if (!FVisible) return;
    FCanvas->SetPenWidth(1);
    FCanvas->SetPenColor(NorthColorB());
    FCanvas->SetBrushColor(NorthColorA());
    FCanvas->Polygon(NorthEastTriangle());
    FCanvas->SetPenColor(NorthColorA());
    FCanvas->SetBrushColor(NorthColorB());
    FCanvas->Polygon(NorthWestTriangle());
    FCanvas->SetPenColor(SouthColorA());
    FCanvas->SetBrushColor(SouthColorB());
    FCanvas->Polygon(SouthWestTriangle());
    FCanvas->SetPenColor(SouthColorB());
    FCanvas->SetBrushColor(SouthColorA());
    FCanvas->Polygon(SouthEastTriangle());
}
