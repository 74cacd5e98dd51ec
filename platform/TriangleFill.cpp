// A filled triangle with a one-pixel outline, written straight into a 32-bit image.
//
// The arithmetic is the painter's (Qt's raster engine, aliased): the fill steps each edge
// row by row in 16.16 fixed point with the slope truncated, sampling at pixel centres; the
// outline walks each side along its major axis in 16.16, joining the sides as the
// painter's cosmetic pen does (a pixel shared by two sides once, a corner pixel filled
// in where two sides would leave a gap, half a pixel more where a side turns back).
// Each step is computed as if nothing were clipped and only the pixels are clipped, which
// is what the painter's clipping gives too.
//
// Coordinates are 64-bit throughout: a corner plus the origin lies within 2^32, so in 16.16
// it takes 49 bits, and every product below (a slope times a distance along its own side)
// stays within that too. The painter's arithmetic is translation-invariant and so is this,
// so a triangle far from the origin, in a long image, is drawn exactly as the same one near
// it.
#include "platform/TriangleFill.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace {

using TCoord = std::int64_t;

// The widest and tallest triangle drawn here. Up to it a 16.16 walk from the corners strays
// less than half a pixel from the true sides; further it strays by whole pixels, which the
// painter's drawing of such a triangle does not show, so that one is the painter's to draw.
constexpr TCoord DirectExtent = 32767;

struct TCorner {
    TCoord X, Y;
    friend bool operator==(const TCorner&, const TCorner&) = default;
};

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
    TCoord Top;
    TCoord X;
    TCoord Step;

    TEdge(TCorner upper, TCorner lower) : Top(upper.Y) {
        const double slope = double(lower.X - upper.X) / double(lower.Y - upper.Y);
        Step = static_cast<TCoord>(slope * 65536.);
        X = 32768 + upper.X * 65536 + (Step >> 1);  // half a row down, at the first centre
    }
    TCoord At(TCoord row) const { return X + Step * (row - Top); }
};

void FillRows(const TPixels& px, const TEdge& a, const TEdge& b, TCoord from, TCoord to, QRgb brush) {
    from = std::max<TCoord>(from, px.Top);
    to = std::min<TCoord>(to, px.Bottom);
    if (from >= to) return;
    // Locals throughout: the stores into the image could otherwise alias them.
    TCoord xa = a.At(from), xb = b.At(from);
    TCoord stepA = a.Step, stepB = b.Step;
    const qsizetype stride = px.Stride;
    QRgb* row = px.Bits + from * stride;
    QRgb* const end = px.Bits + to * stride;
    if (px.Unclipped) {
        // The edges' distance changes linearly, so when they are in the same order at the first
        // and the last row they are in it on every row.
        const TCoord last = to - 1 - from;
        const TCoord d0 = xb - xa, d1 = d0 + (stepB - stepA) * last;
        if ((d0 < 0) == (d1 < 0)) {
            if (d0 < 0) {
                std::swap(xa, xb);
                std::swap(stepA, stepB);
            }
            for (; row != end; row += stride, xa += stepA, xb += stepB) {
                const TCoord x0 = xa >> 16;
                Span(row + x0, static_cast<int>((xb >> 16) - x0), brush);
            }
            return;
        }
        for (; row != end; row += stride, xa += stepA, xb += stepB) {
            const TCoord x0 = std::min(xa, xb) >> 16, x1 = std::max(xa, xb) >> 16;
            Span(row + x0, static_cast<int>(x1 - x0), brush);
        }
        return;
    }
    // Both ends held to the clip, so that a span wholly outside it is empty and in place.
    const TCoord left = px.Left, right = px.Right;
    for (; row != end; row += stride, xa += stepA, xb += stepB) {
        const TCoord x0 = std::clamp(std::min(xa, xb) >> 16, left, right);
        const TCoord x1 = std::clamp(std::max(xa, xb) >> 16, left, right);
        Span(row + x0, static_cast<int>(x1 - x0), brush);
    }
}

void FillInside(const TPixels& px, TCorner p0, TCorner p1, TCorner p2, QRgb brush) {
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

constexpr TCoord NoPixel = std::numeric_limits<TCoord>::min();

struct TPixel {
    TCoord X = NoPixel;
    TCoord Y = NoPixel;
};

// The run of one side: along the major axis from From to To (exclusive), the minor
// coordinate in 16.16 starting at Minor and stepping by Inc.
struct TRun {
    bool Steep;  // one pixel a row, else one a column
    bool Swapped;
    int Dir;
    TCoord From, To;
    TCoord Minor, Inc;
    TPixel First, Last;  // in the side's own order
    bool AxisAligned;

    TPixel At(TCoord major, TCoord minor) const {
        return Steep ? TPixel{minor >> 16, major} : TPixel{major, minor >> 16};
    }
};

// a / b in 16.16; |a| <= |b|, so the quotient is at most 1.0.
TCoord FixedDiv(TCoord a, TCoord b) {
    // The same quotient in 32 bits, and quicker, for the short sides that are nearly all.
    if (std::abs(a) <= 0x7fff && std::abs(b) <= std::numeric_limits<int>::max())
        return static_cast<int>(a) * 65536 / static_cast<int>(b);
    return a * 65536 / b;
}

// The run of the side from (x1, y1) to (x2, y2) in 26.6, or false when it has no pixel.
// lastDir turns a side that doubles back on the previous one into one with a cap.
[[gnu::always_inline]] inline bool MakeRun(TRun& run, TCoord x1, TCoord y1, TCoord x2, TCoord y2,
                                           int lastDir) {
    run.Steep = std::abs(x2 - x1) < std::abs(y2 - y1);
    // Major along a, minor along b.
    TCoord a1 = run.Steep ? y1 : x1, a2 = run.Steep ? y2 : x2;
    TCoord b1 = run.Steep ? x1 : y1, b2 = run.Steep ? x2 : y2;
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
    const TCoord round = run.Inc > 0 ? 32 : 0;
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
        TCoord from = run.From, to = run.To;
        TCoord minor = run.Minor;
        const TCoord inc = run.Inc;
        if (Px.Unclipped) {
            // Unrolled, a run's stores issue back to back: the outline takes a fifth less time.
            if (run.Steep) {
                QRgb* row = bits + from * stride;
#pragma GCC unroll 4
                for (TCoord y = from; y < to; ++y, row += stride, minor += inc) row[minor >> 16] = pen;
            } else {
#pragma GCC unroll 4
                for (TCoord x = from; x < to; ++x, minor += inc) bits[(minor >> 16) * stride + x] = pen;
            }
            return;
        }
        // Only the part of the run whose major coordinate lies in the clip; the minor one is
        // tested pixel by pixel.
        const TCoord lo = run.Steep ? Px.Top : Px.Left, hi = run.Steep ? Px.Bottom : Px.Right;
        if (from < lo) {
            minor += (lo - from) * inc;
            from = lo;
        }
        to = std::min(to, hi);
        if (run.Steep) {
            const TCoord left = Px.Left, right = Px.Right;
            for (TCoord y = from; y < to; ++y, minor += inc) {
                const TCoord x = minor >> 16;
                if (x >= left && x < right) bits[y * stride + x] = pen;
            }
        } else {
            const TCoord top = Px.Top, bottom = Px.Bottom;
            for (TCoord x = from; x < to; ++x, minor += inc) {
                const TCoord y = minor >> 16;
                if (y >= top && y < bottom) bits[y * stride + x] = pen;
            }
        }
    }

    // Where the side ending at the first corner leaves off, so the first side joins it.
    // Returns that side's run as it is when nothing went before it, or false if it has none.
    bool StartAfter(TRun& run, TCorner from, TCorner to) {
        if (!MakeRun(run, from.X * 64, from.Y * 64, to.X * 64, to.Y * 64, NoDirection)) return false;
        LastPixel = run.Last;
        LastDir = run.Dir;
        LastAxisAligned = run.AxisAligned;
        return true;
    }

    // known: the side's run made with no direction before it, if it has one.
    void Side(TCorner from, TCorner to, const TRun* known = nullptr) {
        TRun run;
        // Unless the side doubles back, what went before does not change its run.
        if (known && (LastDir ^ (known->Steep ? VerticalMask : HorizontalMask)) != known->Dir)
            run = *known;
        else if (!MakeRun(run, from.X * 64, from.Y * 64, to.X * 64, to.Y * 64, LastDir))
            return;
        if (LastPixel.X != NoPixel) {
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

// Formats whose pixels are opaque colours as they stand.
bool WrittenDirectly(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return image.bytesPerLine() % sizeof(QRgb) == 0;
    default:
        return false;
    }
}

// The painter's own drawing of the triangle: the one already drawing on the image, if any,
// with its state kept.
void PaintTriangle(QImage& image, const QRect& clip, QPoint origin, const TPoint (&corners)[3], QRgb pen,
                   QRgb brush) {
    QPainter own;
    QPainter* p = image.paintingActive() ? image.paintEngine()->painter() : nullptr;
    if (!p) {
        if (!own.begin(&image)) return;  // a format the painter takes no image of
        p = &own;
    }
    p->save();
    p->resetTransform();
    p->setClipRect(clip);
    p->translate(origin);
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setOpacity(1);
    p->setPen(QPen(QColor::fromRgba(pen), 1));
    p->setBrush(QColor::fromRgba(brush));
    const QPoint q[3] = {{corners[0].X, corners[0].Y}, {corners[1].X, corners[1].Y}, {corners[2].X, corners[2].Y}};
    p->drawPolygon(q, 3);
    p->restore();
}

}  // namespace

void FillTriangle(QImage& image, const QRect& clip, QPoint origin, const TPoint (&corners)[3], QRgb pen,
                  QRgb brush) {
    const QRect c = clip & image.rect();
    if (c.isEmpty()) return;
    TCorner p[3];
    for (int i = 0; i < 3; ++i) p[i] = {TCoord(corners[i].X) + origin.x(), TCoord(corners[i].Y) + origin.y()};
    // The outline strays up to a pixel beyond the corners where a side turns back.
    const auto [minX, maxX] = std::minmax({p[0].X, p[1].X, p[2].X});
    const auto [minY, maxY] = std::minmax({p[0].Y, p[1].Y, p[2].Y});
    if (maxX + 1 < c.left() || minX - 1 > c.right() || maxY + 1 < c.top() || minY - 1 > c.bottom()) return;
    if (maxX - minX > DirectExtent || maxY - minY > DirectExtent || !WrittenDirectly(image) || qAlpha(pen) != 255 ||
        qAlpha(brush) != 255) {
        PaintTriangle(image, c, origin, corners, pen, brush);
        return;
    }
    const bool unclipped = minX - 1 >= c.left() && maxX + 1 <= c.right() && minY - 1 >= c.top() &&
                           maxY + 1 <= c.bottom();
    TPixels px{reinterpret_cast<QRgb*>(image.bits()), image.bytesPerLine() / qsizetype(sizeof(QRgb)), c.left(),
               c.top(), c.right() + 1, c.bottom() + 1, unclipped};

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
