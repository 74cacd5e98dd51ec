// A filled triangle with a one-pixel outline, written straight into a 32-bit image.
//
// The arithmetic is the painter's (Qt's raster engine, aliased): the fill steps each edge
// row by row in 16.16 fixed point with the slope truncated, sampling at pixel centres; the
// outline walks each side along its major axis in 16.16, joining the sides as the
// painter's cosmetic pen does (a pixel shared by two sides once, a corner pixel filled
// in where two sides would leave a gap, half a pixel more where a side turns back).
// Each step is computed as if nothing were clipped and only the pixels are clipped, which
// is what the painter's clipping gives too.
#include "platform/TriangleFill.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

struct TPixels {
    QRgb* Bits;
    qsizetype Stride;  // pixels per row
    // The clip: x Left .. Right - 1, y Top .. Bottom - 1.
    int Left, Top, Right, Bottom;
    bool Unclipped;  // nothing that is drawn can fall outside

};

// Pixels 0 .. n - 1 from p. Spans are short, and a row's span is about as long as the row's
// before: stores of four pixels from both ends, overlapping in the middle, so that only a
// span of more than 16 pixels loops, and the branches take the same way row after row.
inline void Span(QRgb* p, int n, QRgb color) {
    const QRgb four[4] = {color, color, color, color};
    auto store = [&](int at) { std::memcpy(p + at, four, sizeof four); };
    if (n >= 4) {
        store(0);
        store(n - 4);
        if (n > 8) {
            store(4);
            store(n - 8);
            for (int i = 8; i < n - 8; i += 4) store(i);
        }
    } else if (n > 0) {
        p[0] = color;
        p[n - 1] = color;
        p[n / 2] = color;
    }
}

// --- Fill ---

// Where one edge crosses the rows' centres: x + 0.5 in 16.16 at row Top, then Step a row.
struct TEdge {
    int Top;
    std::int64_t X;
    std::int64_t Step;

    TEdge(TPoint upper, TPoint lower) : Top(upper.Y) {
        const double slope = double(lower.X - upper.X) / double(lower.Y - upper.Y);
        Step = static_cast<std::int64_t>(slope * 65536.);
        X = 32768 + std::int64_t(upper.X) * 65536 + ((Step * 32768) >> 16);
    }
    std::int64_t At(int row) const { return X + Step * (row - Top); }
};

void FillRows(const TPixels& px, const TEdge& a, const TEdge& b, int from, int to, QRgb brush) {
    from = std::max(from, px.Top);
    to = std::min(to, px.Bottom);
    if (from >= to) return;
    // Locals throughout: the stores into the image could otherwise alias them.
    std::int64_t xa = a.At(from), xb = b.At(from);
    std::int64_t stepA = a.Step, stepB = b.Step;
    const qsizetype stride = px.Stride;
    QRgb* row = px.Bits + from * stride;
    QRgb* const end = px.Bits + to * stride;
    if (px.Unclipped) {
        // The edges' distance changes linearly, so when they are in the same order at the first
        // and the last row they are in it on every row.
        const std::int64_t last = to - 1 - from;
        const std::int64_t d0 = xb - xa, d1 = d0 + (stepB - stepA) * last;
        if ((d0 < 0) == (d1 < 0)) {
            if (d0 < 0) {
                std::swap(xa, xb);
                std::swap(stepA, stepB);
            }
            for (; row != end; row += stride, xa += stepA, xb += stepB) {
                const int x0 = static_cast<int>(xa >> 16);
                Span(row + x0, static_cast<int>(xb >> 16) - x0, brush);
            }
            return;
        }
        for (; row != end; row += stride, xa += stepA, xb += stepB) {
            const int x0 = static_cast<int>(std::min(xa, xb) >> 16), x1 = static_cast<int>(std::max(xa, xb) >> 16);
            Span(row + x0, x1 - x0, brush);
        }
        return;
    }
    const int left = px.Left, right = px.Right;
    for (; row != end; row += stride, xa += stepA, xb += stepB) {
        const int x0 = std::max(static_cast<int>(std::min(xa, xb) >> 16), left);
        const int x1 = std::min(static_cast<int>(std::max(xa, xb) >> 16), right);
        Span(row + x0, x1 - x0, brush);
    }
}

void FillInside(const TPixels& px, TPoint p0, TPoint p1, TPoint p2, QRgb brush) {
    if (p0.Y > p1.Y) std::swap(p0, p1);
    if (p1.Y > p2.Y) std::swap(p1, p2);
    if (p0.Y > p1.Y) std::swap(p0, p1);
    if (p0.Y == p2.Y) return;
    const TEdge longSide(p0, p2);
    if (p0.Y < p1.Y) FillRows(px, longSide, TEdge(p0, p1), p0.Y, p1.Y, brush);
    if (p1.Y < p2.Y) FillRows(px, longSide, TEdge(p1, p2), p1.Y, p2.Y, brush);
}

// --- Outline ---

enum TDirection {
    NoDirection = 0,
    TopToBottom = 1,
    BottomToTop = 2,
    LeftToRight = 4,
    RightToLeft = 8,
    VerticalMask = 3,
    HorizontalMask = 12,
};
enum TCaps { NoCaps = 0, CapBegin = 1, CapEnd = 2 };

struct TPixel {
    int X = INT_MIN;
    int Y = INT_MIN;
};

// The run of one side: along the major axis from From to To (exclusive), the minor
// coordinate in 16.16 starting at Minor and stepping by Inc.
struct TRun {
    bool Steep;  // one pixel a row, else one a column
    bool Swapped;
    int Dir;
    int From, To;
    int Minor, Inc;
    TPixel First, Last;  // in the side's own order
    bool AxisAligned;

    TPixel At(int major, int minor) const {
        return Steep ? TPixel{minor >> 16, major} : TPixel{major, minor >> 16};
    }
};

int FixedDiv(int a, int b) {
    if (std::abs(a) <= 0x7fff) return a * 65536 / b;  // the same quotient, and quicker
    return static_cast<int>(std::int64_t(a) * 65536 / b);
}

// The run of the side from (x1, y1) to (x2, y2) in 26.6, or false when it has no pixel.
// lastDir turns a side that doubles back on the previous one into one with a cap.
[[gnu::always_inline]] inline bool MakeRun(TRun& run, int x1, int y1, int x2, int y2, int lastDir) {
    run.Steep = std::abs(x2 - x1) < std::abs(y2 - y1);
    // Major along a, minor along b.
    int a1 = run.Steep ? y1 : x1, a2 = run.Steep ? y2 : x2;
    int b1 = run.Steep ? x1 : y1, b2 = run.Steep ? x2 : y2;
    if (a1 == a2) return false;
    run.Swapped = a1 > a2;
    if (run.Swapped) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    run.Dir = run.Steep ? (run.Swapped ? BottomToTop : TopToBottom) : (run.Swapped ? RightToLeft : LeftToRight);
    run.Inc = FixedDiv(b2 - b1, a2 - a1);
    run.Minor = b1 * (1 << 10);
    const int mask = run.Steep ? VerticalMask : HorizontalMask;
    int caps = NoCaps;
    if ((lastDir ^ mask) == run.Dir) caps |= run.Swapped ? CapEnd : CapBegin;
    if (caps & CapBegin) {
        a1 -= 32;
        run.Minor -= run.Inc >> 1;
    }
    if (caps & CapEnd) a2 += 32;
    run.From = (a1 + 32) >> 6;
    run.To = (a2 + 32) >> 6;
    if (run.From == run.To) return false;
    const int round = run.Inc > 0 ? 32 : 0;
    run.Minor += ((run.From * (1 << 6)) + round - a1) * run.Inc >> 6;
    run.First = run.At(run.From, run.Minor);
    run.Last = run.At(run.To - 1, run.Minor + (run.To - run.From - 1) * run.Inc);
    if (run.Swapped) std::swap(run.First, run.Last);
    run.AxisAligned = std::abs(run.Inc) < (1 << 14);
    return true;
}

struct TStroker {
    const TPixels& Px;
    QRgb Pen;
    TPixel LastPixel;
    int LastDir = NoDirection;
    bool LastAxisAligned = false;

    void Draw(const TRun& run) const {
        QRgb* const bits = Px.Bits;
        const qsizetype stride = Px.Stride;
        const QRgb pen = Pen;
        int from = run.From, to = run.To;
        int minor = run.Minor;
        const int inc = run.Inc;
        if (Px.Unclipped) {
            // Unrolled, a run's stores issue back to back: the outline takes a fifth less time.
            if (run.Steep) {
                QRgb* row = bits + from * stride;
#pragma GCC unroll 4
                for (int y = from; y < to; ++y, row += stride, minor += inc) row[minor >> 16] = pen;
            } else {
#pragma GCC unroll 4
                for (int x = from; x < to; ++x, minor += inc) bits[(minor >> 16) * stride + x] = pen;
            }
            return;
        }
        // Only the part of the run whose major coordinate lies in the clip; the minor one is
        // tested pixel by pixel. The minor start wraps as the step-by-step sum would.
        const int lo = run.Steep ? Px.Top : Px.Left, hi = run.Steep ? Px.Bottom : Px.Right;
        if (from < lo) {
            minor = static_cast<int>(static_cast<unsigned>(minor) +
                                     static_cast<unsigned>(lo - from) * static_cast<unsigned>(inc));
            from = lo;
        }
        to = std::min(to, hi);
        if (run.Steep) {
            const int left = Px.Left, right = Px.Right;
            QRgb* row = bits + from * stride;
            for (int y = from; y < to; ++y, row += stride, minor += inc) {
                const int x = minor >> 16;
                if (x >= left && x < right) row[x] = pen;
            }
        } else {
            const int top = Px.Top, bottom = Px.Bottom;
            for (int x = from; x < to; ++x, minor += inc) {
                const int y = minor >> 16;
                if (y >= top && y < bottom) bits[y * stride + x] = pen;
            }
        }
    }

    // Where the side ending at the first corner leaves off, so the first side joins it.
    // Returns that side's run as it is when nothing went before it, or false if it has none.
    bool StartAfter(TRun& run, TPoint from, TPoint to) {
        if (!MakeRun(run, from.X * 64, from.Y * 64, to.X * 64, to.Y * 64, NoDirection)) return false;
        LastPixel = run.Last;
        LastDir = run.Dir;
        LastAxisAligned = run.AxisAligned;
        return true;
    }

    // known: the side's run made with no direction before it, if it has one.
    void Side(TPoint from, TPoint to, const TRun* known = nullptr) {
        TRun run;
        // Unless the side doubles back, what went before does not change its run.
        if (known && (LastDir ^ (known->Steep ? VerticalMask : HorizontalMask)) != known->Dir)
            run = *known;
        else if (!MakeRun(run, from.X * 64, from.Y * 64, to.X * 64, to.Y * 64, LastDir))
            return;
        if (LastPixel.X != INT_MIN) {
            const TPixel f = run.First;
            if (f.X == LastPixel.X && f.Y == LastPixel.Y) {
                // the previous side drew it already
                if (run.Swapped) {
                    --run.To;
                } else {
                    ++run.From;
                    run.Minor += run.Inc;
                }
            } else if (LastDir != run.Dir &&
                       ((run.AxisAligned && LastAxisAligned && LastPixel.X != f.X && LastPixel.Y != f.Y) ||
                        std::abs(LastPixel.X - f.X) > 1 || std::abs(LastPixel.Y - f.Y) > 1)) {
                // a gap at the corner: one pixel more
                if (run.Swapped) {
                    ++run.To;
                } else {
                    --run.From;
                    run.Minor -= run.Inc;
                }
            }
        }
        LastDir = run.Dir;
        LastAxisAligned = run.AxisAligned;
        Draw(run);
        LastPixel = run.Last;
    }
};

}  // namespace

void FillTriangle(QImage& image, const QRect& clip, QPoint origin, const TPoint (&corners)[3], QRgb pen,
                  QRgb brush) {
    const QRect c = clip & image.rect();
    if (c.isEmpty()) return;
    TPoint p[3];
    for (int i = 0; i < 3; ++i) p[i] = {corners[i].X + origin.x(), corners[i].Y + origin.y()};
    // The outline strays up to a pixel beyond the corners where a side turns back.
    const auto [minX, maxX] = std::minmax({p[0].X, p[1].X, p[2].X});
    const auto [minY, maxY] = std::minmax({p[0].Y, p[1].Y, p[2].Y});
    const bool unclipped = minX - 1 >= c.left() && maxX + 1 <= c.right() && minY - 1 >= c.top() &&
                           maxY + 1 <= c.bottom();
    TPixels px{reinterpret_cast<QRgb*>(image.bits()), image.bytesPerLine() / 4, c.left(), c.top(),
               c.right() + 1, c.bottom() + 1, unclipped};

    FillInside(px, p[0], p[1], p[2], brush);

    TStroker stroke{px, pen, {}};
    // The side into the first corner comes from the last corner unlike it.
    const bool closedOnItself = p[2] == p[0];
    TRun closing;
    const bool known = stroke.StartAfter(closing, closedOnItself ? p[1] : p[2], p[0]) && !closedOnItself;
    stroke.Side(p[0], p[1]);
    stroke.Side(p[1], p[2]);
    stroke.Side(p[2], p[0], known ? &closing : nullptr);
}
