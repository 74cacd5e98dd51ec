// The rotating piece and the two-needle compass: geometry, turning and drawing.
#pragma once

#include "platform/Canvas.h"

#include <array>
#include <functional>

struct TDPoint {
    double X = 0;
    double Y = 0;
};

TDPoint DPoint(double x, double y);
TDPoint DPointAdd(TDPoint a, TDPoint b);
TDPoint DPointSub(TDPoint a, TDPoint b);
TDPoint DPointScale(TDPoint p, double k);
// Each coordinate to the nearest integer, halves to even: (2.5, -2.5) gives (2, -2).
TPoint DPointRound(TDPoint p);

// The unit shape: centre, south tip, west shoulder, east shoulder, north tip.
extern const std::array<TDPoint, 5> DefaultPoints;

// Every compass is drawn turned about its own centre by this angle, on top of its
// own angle. Radians, clockwise on screen; never wrapped.
extern double TurnOffset;

// Waits at least ms milliseconds on a monotonic clock without handling any event;
// 0 or less returns at once.
void Delay(int ms);
// Tests count waits instead of spending them: while a hook is set, Delay(ms) only calls it.
void SetDelayHook(std::function<void(int ms)> hook);
// Every Delay first calls show, also while a hook counts the waits: the windowing side
// puts on the screen there what the repaints before the wait drew.
void SetShowBeforeDelay(std::function<void()> show);

class TRotator {
public:
    // A piece of the unit shape times scale, centred on the canvas origin, at angle 0.
    // Draws nothing. colorIndex is 1 or 2 (the layer).
    TRotator(TCanvas* canvas, double scale, bool visible, int colorIndex);
    virtual ~TRotator() = default;
    TRotator(const TRotator&) = delete;
    TRotator& operator=(const TRotator&) = delete;

    virtual void Draw() = 0;
    // Sets the visible flag, then draws (also when it was shown already).
    virtual void Show();
    // Clears the visible flag, then draws, which draws nothing: the old picture stays.
    virtual void Hide();

    // Adds the offset to all five points, the centre included.
    void MoveBy(TDPoint offset);
    // P turned about C by angle radians; reads no field.
    static TDPoint RotatePoint(TDPoint p, TDPoint c, double angle);
    // The same with the angle's sine and cosine given, for turning many points by one angle.
    static TDPoint RotatePoint(TDPoint p, TDPoint c, double sinAngle, double cosAngle);
    // Angle stays in [-pi, pi]: the sum within 1e-4 of 0 snaps to 0, then whole turns
    // are taken off. The points turn by delta itself, not by the angle's change.
    void Rotate(double delta);
    void RotateTo(double target);
    double GetAngle() const { return FAngle; }
    bool Visible() const { return FVisible; }
    const std::array<TDPoint, 5>& Points() const { return FPoints; }

protected:
    void ApplyScale();

    std::array<TDPoint, 5> FPoints;
    double FAngle = 0;
    double FScale = 0;
    TCanvas* FCanvas = nullptr;
    bool FVisible = false;
    int FColorIndex = 1;
};

// Three corners in drawing order.
using TTriangle = std::array<TPoint, 3>;

class TCompas : public TRotator {
public:
    using TRotator::TRotator;

    // Four triangles through the canvas; a hidden compass touches nothing. A triangle
    // wholly outside the canvas's visible part is left out, pen and brush included.
    void Draw() override;
    void Show() override;
    void Hide() override;

    // Corners turned about the centre by TurnOffset and rounded; the centre only rounded.
    TTriangle NorthEastTriangle() const;
    TTriangle NorthWestTriangle() const;
    TTriangle SouthWestTriangle() const;
    TTriangle SouthEastTriangle() const;

    TColor NorthColorA() const;
    TColor NorthColorB() const;
    TColor SouthColorA() const;
    TColor SouthColorB() const;

private:
    // The five points as drawn: [0] the centre rounded, the others turned and rounded.
    std::array<TPoint, 5> Corners() const;
};
