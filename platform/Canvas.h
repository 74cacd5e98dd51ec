// The drawing surface that pieces and indicators draw on, free of any toolkit.
#pragma once

#include <climits>
#include <cstdint>
#include <span>

// A colour as $00BBGGRR: red in the lowest byte, the top byte 0.
using TColor = std::uint32_t;

// A screen point in whole pixels of a canvas.
struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Whole pixels; right and bottom lie just outside.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    // Whether any pixel of left..right, top..bottom (both ends inside) lies in the rectangle.
    bool Touches(int left, int top, int right, int bottom) const {
        return left < Right && right >= Left && top < Bottom && bottom >= Top;
    }
};

// What the compass and the indicator bars need of a drawing surface.
class TCanvas {
public:
    virtual ~TCanvas() = default;
    virtual void SetPenWidth(int width) = 0;
    virtual void SetPenColor(TColor color) = 0;
    virtual void SetBrushColor(TColor color) = 0;  // a solid fill
    // A closed polygon filled with the brush and outlined with the pen.
    virtual void Polygon(std::span<const TPoint> points) = 0;
    // Right and bottom lie just outside: (37, 0, 53, 562) covers x 37..52, y 0..561.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    // The part of the canvas where drawing can still show, in its own pixels: whatever
    // lies wholly outside it may be left undrawn. Unless a surface knows better, all of it.
    virtual TRect VisibleRect() const { return {INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2}; }
};
