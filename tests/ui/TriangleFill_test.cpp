// The fast triangle fill against the painter's pixels.
#include "../support/PlainPainting.h"

#include "platform/RecordingCanvas.h"
#include "platform/TriangleFill.h"

#include <gtest/gtest.h>

#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr QRgb Paper = 0xffffffff;

QImage Blank(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Paper);
    return image;
}

// The compass drawn by the painter and by the fast fill on two blank images of the given size.
struct TTwoDrawings {
    QImage Painter, Fast;
};

TTwoDrawings DrawBoth(const TCompas& c, QSize size, QRect clip) {
    TTwoDrawings d{Blank(size), Blank(size)};
    QPainter p(&d.Painter);
    p.setClipRect(clip);
    PaintCompass(p, c);
    p.end();
    EachTriangle(c, [&](const TTriangle& t, TColor pen, TColor brush) {
        const TPoint corners[3] = {t[0], t[1], t[2]};
        FillTriangle(d.Fast, clip, {0, 0}, corners, ToQColor(pen).rgb(), ToQColor(brush).rgb());
    });
    return d;
}

// Interiors equal; where the two differ, each shows a colour that the other has within one pixel.
testing::AssertionResult AlikeButForEdges(const QImage& painter, const QImage& fast) {
    auto near = [](const QImage& image, int x, int y, QRgb colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.valid(x + dx, y + dy) && image.pixel(x + dx, y + dy) == colour) return true;
        return false;
    };
    for (int y = 0; y < painter.height(); ++y)
        for (int x = 0; x < painter.width(); ++x) {
            const QRgb a = painter.pixel(x, y), b = fast.pixel(x, y);
            if (a != b && !(near(painter, x, y, b) && near(fast, x, y, a)))
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << "): painter " << std::hex << a
                                                   << ", fast fill " << b;
        }
    return testing::AssertionSuccess();
}

TEST(TriangleFill, WorkedExampleCompassesAsThePainterDrawsThem) {
    TRecordingCanvas unused;
    for (double offset : {0.0, Pi / 4}) {
        for (int index : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << ", colour index " << index);
            TurnOffset = offset;
            TCompas c(&unused, 100, true, index);
            c.MoveBy(DPoint(100, 100));
            const TTwoDrawings d = DrawBoth(c, {200, 200}, {0, 0, 200, 200});
            EXPECT_TRUE(AlikeButForEdges(d.Painter, d.Fast));
        }
    }
    TurnOffset = 0;
}

TEST(TriangleFill, SweepOfAnglesAndOffsetsAtTheBoardsSizes) {
    struct Size {
        double Scale;
        TDPoint Centre;
    };
    // Both layers' compasses, and one so small that its triangles fold into lines and points.
    const Size sizes[] = {{131.2, {84, 83}}, {104.94, {76, 78}}, {3, {80, 80}}};
    TRecordingCanvas unused;
    for (double offset : {0.0, -Pi / 4, 0.3}) {
        TurnOffset = offset;
        for (const Size& s : sizes) {
            TCompas c(&unused, s.Scale, true, 1);
            c.MoveBy(s.Centre);
            for (int step = 0; step < 180; ++step) {
                c.Rotate(2 * Pi / 180 + 0.001);
                const TTwoDrawings d = DrawBoth(c, {160, 160}, {0, 0, 160, 160});
                ASSERT_TRUE(AlikeButForEdges(d.Painter, d.Fast))
                    << "scale " << s.Scale << ", angle " << c.GetAngle() << ", offset " << offset;
            }
        }
    }
    TurnOffset = 0;
}

TEST(TriangleFill, TouchesNothingOutsideTheClipAndMatchesInside) {
    TRecordingCanvas unused;
    TCompas c(&unused, 131.2, true, 2);
    c.MoveBy(DPoint(84, 83));
    c.Rotate(0.7);
    // Clips that cut through the needles from each side, and one that misses them.
    const QRect clips[] = {{0, 0, 90, 160}, {80, 40, 80, 30}, {0, 100, 160, 60}, {150, 0, 10, 10}};
    for (const QRect& clip : clips) {
        SCOPED_TRACE(testing::Message() << "clip " << clip.x() << ", " << clip.y() << ", " << clip.width() << " x "
                                        << clip.height());
        const TTwoDrawings d = DrawBoth(c, {160, 160}, clip);
        for (int y = 0; y < 160; ++y) {
            for (int x = 0; x < 160; ++x) {
                if (!clip.contains(x, y)) {
                    ASSERT_EQ(d.Fast.pixel(x, y), Paper) << x << ", " << y;
                }
            }
        }
        EXPECT_TRUE(AlikeButForEdges(d.Painter, d.Fast));
    }
}

// A clip only masks pixels: within it a clipped triangle is the same as one drawn whole.
// Needles, slivers and triangles reaching past the clip on any side, with clips cutting
// through rows, columns and corners.
TEST(TriangleFill, AClipOnlyMasksTheWholeDrawing) {
    const unsigned seed = 2024;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const QSize size(120, 120);
    for (int i = 0; i < 3000; ++i) {
        TPoint corners[3];
        for (TPoint& c : corners) c = {between(2, 117), between(2, 117)};
        if (i % 2) corners[2] = {corners[0].X + between(-2, 2), corners[0].Y + between(-2, 2)};  // a needle
        const QRect clip(between(-5, 110), between(-5, 110), between(1, 80), between(1, 80));
        QImage whole = Blank(size), clipped = Blank(size);
        FillTriangle(whole, whole.rect(), {0, 0}, corners, 0xff102030, 0xff405060);
        FillTriangle(clipped, clip, {0, 0}, corners, 0xff102030, 0xff405060);
        QImage expected = Blank(size);
        const QRect inside = clip & expected.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) expected.setPixel(x, y, whole.pixel(x, y));
        ASSERT_EQ(clipped, expected) << "triangle (" << corners[0].X << ", " << corners[0].Y << ") (" << corners[1].X
                                     << ", " << corners[1].Y << ") (" << corners[2].X << ", " << corners[2].Y
                                     << ") in clip " << clip.x() << ", " << clip.y() << ", " << clip.width() << " x "
                                     << clip.height();
    }
}

TEST(TriangleFill, CornersAreShiftedByTheOrigin) {
    QImage shifted = Blank({100, 100}), plain = Blank({100, 100});
    const TPoint corners[3] = {{10, 5}, {40, 30}, {5, 60}};
    const TPoint moved[3] = {{30, 25}, {60, 50}, {25, 80}};
    FillTriangle(shifted, {0, 0, 100, 100}, {20, 20}, corners, 0xff102030, 0xff405060);
    FillTriangle(plain, {0, 0, 100, 100}, {0, 0}, moved, 0xff102030, 0xff405060);
    EXPECT_EQ(shifted, plain);
    EXPECT_NE(plain, Blank({100, 100}));
}

}  // namespace
