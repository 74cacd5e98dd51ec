// The fast triangle fill against the painter's pixels.
#include "../support/PlainPainting.h"
#include "../support/SameImage.h"

#include "platform/RecordingCanvas.h"
#include "platform/TriangleFill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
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

constexpr QRgb Pen = 0xff102030, Brush = 0xff405060;

// Paper all over; an image of colour indexes gets paper and pen as its two colours.
void Blanken(QImage& image) {
    const bool indexed = image.depth() <= 8 && image.format() != QImage::Format_Grayscale8;
    if (indexed) image.setColorTable({Paper, Pen});
    image.fill(indexed ? 0u : Paper);
}

// An image over a buffer of its own with guard bytes before and after it and past the end
// of every row, so that a write straying out of the image shows.
class TGuardedImage {
public:
    TGuardedImage(QSize size, QImage::Format format = QImage::Format_RGB32) {
        FRowBytes = (size.width() * QImage(1, 1, format).depth() + 7) / 8;
        FStride = (FRowBytes + RowGuard + 3) / 4 * 4;
        FBytes.assign(Guard + FStride * qsizetype(size.height()) + Guard, GuardByte);
        Image = QImage(FBytes.data() + Guard, size.width(), size.height(), FStride, format);
        Blanken(Image);
        for (int y = 0; y < size.height(); ++y)
            std::memset(Row(y) + FRowBytes, GuardByte, FStride - FRowBytes);  // whatever fill did there
    }
    TGuardedImage(const TGuardedImage&) = delete;
    TGuardedImage& operator=(const TGuardedImage&) = delete;

    // What went wrong with the guards, or "" when the image was written in place and no
    // guard byte changed.
    std::string Broken() const {
        if (Image.constBits() != FBytes.data() + Guard) return "the image was copied, not written";
        auto clean = [](const uchar* from, qsizetype n) {
            return std::all_of(from, from + n, [](uchar b) { return b == GuardByte; });
        };
        if (!clean(FBytes.data(), Guard)) return "guard before the image";
        if (!clean(FBytes.data() + FBytes.size() - Guard, Guard)) return "guard after the image";
        for (int y = 0; y < Image.height(); ++y)
            if (!clean(Row(y) + FRowBytes, FStride - FRowBytes)) return "guard after row " + std::to_string(y);
        return "";
    }

    QImage Image;

private:
    static constexpr qsizetype Guard = 4096;
    static constexpr int RowGuard = 16;
    static constexpr uchar GuardByte = 0xa5;
    uchar* Row(int y) { return FBytes.data() + Guard + y * FStride; }
    const uchar* Row(int y) const { return FBytes.data() + Guard + y * FStride; }
    std::vector<uchar> FBytes;
    qsizetype FStride = 0;
    int FRowBytes = 0;
};

QImage PainterDrawing(QSize size, QImage::Format format, const QRect& clip, QPoint origin, const TPoint (&c)[3],
                      QRgb pen = Pen, QRgb brush = Brush) {
    QImage image(size, format);
    Blanken(image);
    QPainter p;
    if (!p.begin(&image)) return image;
    p.setClipRect(clip);
    p.translate(origin);
    p.setPen(QPen(QColor::fromRgba(pen), 1));
    p.setBrush(QColor::fromRgba(brush));
    const QPoint corners[3] = {{c[0].X, c[0].Y}, {c[1].X, c[1].Y}, {c[2].X, c[2].Y}};
    p.drawPolygon(corners, 3);
    return image;
}

// The first pixel outside clip that is not paper, if any.
testing::AssertionResult PaperOutside(const QImage& image, const QRect& clip) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!clip.contains(x, y) && image.pixel(x, y) != Paper)
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") outside the clip changed";
    return testing::AssertionSuccess();
}

std::string Describe(QPoint origin, const TPoint (&c)[3]) {
    std::ostringstream out;
    out << "origin (" << origin.x() << ", " << origin.y() << "), corners";
    for (const TPoint& p : c) out << " (" << p.X << ", " << p.Y << ")";
    return out.str();
}

// Far corners, origins that carry a corner past the int range, and images longer than the
// 16.16 fixed point's whole part. In each the painter draws the whole triangle's pixels:
// nothing, an edge's column, or a triangle lying in the image.
TEST(TriangleFill, FarCornersOriginsAndLongImagesKeepToTheClipAndThePaintersPixels) {
    struct Row {
        const char* Name;
        QSize Size;
        QRect Clip;
        QPoint Origin;
        TPoint Corners[3];
    };
    const QRect All(0, 0, INT_MAX / 2, INT_MAX / 2);
    const Row rows[] = {
        {"a sliver 40000 px long passing the image", {100, 100}, All, {0, 0},
         {{-20000, -20000}, {20000, 19000}, {-20000, -19990}}},
        {"a small triangle far to the right", {100, 100}, All, {0, 0}, {{40000, 0}, {40000, 10}, {40010, 5}}},
        {"a corner carried past INT_MAX by the origin", {100, 100}, All, {100, 0},
         {{2147483600, 0}, {0, 0}, {0, 10}}},
        {"a corner at INT_MIN", {100, 100}, All, {0, 0}, {{INT_MIN, 0}, {0, 0}, {0, 10}}},
        {"near the foot of a tall image", {8, 40000}, All, {0, 0}, {{2, 39990}, {5, 39992}, {2, 39994}}},
        {"near the end of a wide image", {40000, 8}, All, {0, 0}, {{39990, 2}, {39992, 5}, {39994, 2}}},
        {"clipped near the foot of a tall image", {8, 40000}, {0, 39991, 8, 2}, {0, 0},
         {{2, 39990}, {5, 39992}, {2, 39994}}},
        {"a needle along a wide image", {40000, 8}, All, {0, 0}, {{1, 1}, {39998, 6}, {1, 5}}},
        {"a triangle down a tall image", {8, 40000}, All, {0, 0}, {{1, 1}, {6, 20000}, {2, 39998}}},
        {"an origin and corners that cancel", {100, 100}, All, {-2147483600, 2147483600},
         {{2147483610, -2147483590}, {2147483640, -2147483550}, {2147483620, -2147483510}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.Name << ": " << Describe(row.Origin, row.Corners));
        TGuardedImage guarded(row.Size);
        FillTriangle(guarded.Image, row.Clip, row.Origin, row.Corners, Pen, Brush);
        EXPECT_EQ(guarded.Broken(), "");
        EXPECT_TRUE(PaperOutside(guarded.Image, row.Clip));
        EXPECT_TRUE(SameImage(guarded.Image, PainterDrawing(row.Size, QImage::Format_RGB32, row.Clip, row.Origin,
                                                            row.Corners)));
    }
}

// Corners anywhere in the int range, origins too, on small images with clips anywhere:
// nothing strays out of the image or the clip, and the clip still only masks the drawing.
TEST(TriangleFill, AnyCornersAndOriginsKeepToTheClip) {
    const unsigned seed = 19;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    auto between = [&](long long lo, long long hi) {
        return static_cast<int>(std::uniform_int_distribution<long long>(lo, hi)(random));
    };
    // Near the image, past the 16.16 range, and anywhere at all.
    const long long reaches[] = {80, 40000, INT_MAX};
    for (int i = 0; i < 3000; ++i) {
        const QSize size(between(1, 40), between(1, 40));
        TPoint corners[3];
        for (TPoint& c : corners) {
            const long long reach = reaches[between(0, 2)];
            c = {between(-reach - 1, reach), between(-reach - 1, reach)};
        }
        // Often one corner in the image, so that long sides cross it.
        if (i % 2) corners[between(0, 2)] = {between(-2, size.width() + 1), between(-2, size.height() + 1)};
        const QPoint origin = i % 3 ? QPoint(0, 0) : QPoint(between(INT_MIN, INT_MAX), between(INT_MIN, INT_MAX));
        const QRect clip(between(-10, 40), between(-10, 40), between(1, 50), between(1, 50));
        SCOPED_TRACE(testing::Message() << Describe(origin, corners) << ", image " << size.width() << " x "
                                        << size.height() << ", clip " << clip.x() << ", " << clip.y() << ", "
                                        << clip.width() << " x " << clip.height());

        TGuardedImage clipped(size), whole(size);
        FillTriangle(clipped.Image, clip, origin, corners, Pen, Brush);
        FillTriangle(whole.Image, whole.Image.rect(), origin, corners, Pen, Brush);
        ASSERT_EQ(clipped.Broken(), "");
        ASSERT_EQ(whole.Broken(), "");
        QImage expected = whole.Image.copy();
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (!clip.contains(x, y)) expected.setPixel(x, y, Paper);
        ASSERT_TRUE(SameImage(clipped.Image, expected));
    }
}

// The direct writes hold only for 32-bit pixels and opaque colours; anything else is drawn
// as the painter draws it, or not at all where the painter takes no image of that format.
TEST(TriangleFill, OtherFormatsAndTranslucentColoursAreThePaintersToDraw) {
    struct Row {
        QImage::Format Format;
        QRgb Pen, Brush;
    };
    const Row rows[] = {
        {QImage::Format_RGB16, Pen, Brush},
        {QImage::Format_RGB888, Pen, Brush},
        {QImage::Format_Grayscale8, Pen, Brush},
        {QImage::Format_RGBA8888, Pen, Brush},
        {QImage::Format_Indexed8, Pen, Brush},
        {QImage::Format_Mono, Pen, Brush},
        {QImage::Format_ARGB32_Premultiplied, Pen, Brush},
        {QImage::Format_RGB32, Pen, 0x80405060},
        {QImage::Format_ARGB32, 0x40102030, Brush},
    };
    const TPoint corners[3] = {{3, 2}, {36, 15}, {10, 30}};
    const QRect clip(0, 0, 30, 40);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "format " << row.Format << ", pen " << std::hex << row.Pen << ", brush "
                                        << row.Brush);
        TGuardedImage guarded({40, 40}, row.Format);
        FillTriangle(guarded.Image, clip, {0, 0}, corners, row.Pen, row.Brush);
        EXPECT_EQ(guarded.Broken(), "");
        EXPECT_TRUE(SameImage(guarded.Image, PainterDrawing({40, 40}, row.Format, clip, {0, 0}, corners, row.Pen,
                                                            row.Brush)));
    }
}

// Where a pixel's centre lies against the triangle: its distance in pixels from the nearest
// side, positive inside.
long double Depth(const TPoint (&c)[3], QPoint origin, double x, double y) {
    long double depth = 1e30L;
    long double orientation = 0;
    auto at = [&](int i) {
        return std::pair<long double, long double>(c[i].X + (long double)origin.x(), c[i].Y + (long double)origin.y());
    };
    const auto [x0, y0] = at(0);
    const auto [x1, y1] = at(1);
    const auto [x2, y2] = at(2);
    orientation = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0) > 0 ? 1 : -1;
    for (int i = 0; i < 3; ++i) {
        const auto [ax, ay] = at(i);
        const auto [bx, by] = at((i + 1) % 3);
        const long double length = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
        depth = std::min(depth, orientation * ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / length);
    }
    return depth;
}

// Triangles whose sides are far longer than the image they pass: each pixel well inside is
// the brush, each well outside is paper, however far away the corners lie.
TEST(TriangleFill, HugeTrianglesLieWhereTheirSidesRun) {
    struct Row {
        const char* Name;
        QPoint Origin;
        TPoint Corners[3];
        bool Crosses;  // the image lies on both sides of a side, else wholly outside
    };
    const Row rows[] = {
        {"all three corners billions away", {0, 0},
         {{620851220, 386419648}, {-2964461, -1867043070}, {1995312, 1234404799}}, false},
        {"a side from INT_MIN to INT_MAX across the image", {0, 0},
         {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX - 40}, {INT_MIN, INT_MAX}}, true},
        {"a steep side through the image", {0, 0}, {{30, -2000000000}, {34, 2000000000}, {-2000000000, 0}}, true},
        {"a shallow side through the image", {0, 0}, {{-2000000000, 20}, {2000000000, 44}, {0, 2000000000}}, true},
        {"long sides reaching out of a corner", {32, 32}, {{0, 0}, {1999999999, 5}, {7, 1999999999}}, true},
    };
    const QSize size(64, 64);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.Name << ": " << Describe(row.Origin, row.Corners));
        TGuardedImage guarded(size);
        FillTriangle(guarded.Image, guarded.Image.rect(), row.Origin, row.Corners, Pen, Brush);
        ASSERT_EQ(guarded.Broken(), "");
        int inside = 0, outside = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const long double depth = Depth(row.Corners, row.Origin, x + 0.5, y + 0.5);
                if (depth > 1.5) {
                    ++inside;
                    ASSERT_EQ(guarded.Image.pixel(x, y), Brush) << x << ", " << y << " lies inside";
                } else if (depth < -1.5) {
                    ++outside;
                    ASSERT_EQ(guarded.Image.pixel(x, y), Paper) << x << ", " << y << " lies outside";
                }
            }
        EXPECT_GT(outside, 0);
        EXPECT_EQ(inside > 0, row.Crosses);
    }
}

// What the direct writes leave to the painter goes through a painter already drawing on the
// image, as the board's panel keeps one; its clip, origin, pen and brush come back as they were.
TEST(TriangleFill, APainterAlreadyOnTheImageDrawsWhatIsLeftToItAndKeepsItsState) {
    struct Row {
        const char* Name;
        TPoint Corners[3];
        QRgb Brush;
    };
    const Row rows[] = {
        {"a translucent brush", {{3, 2}, {36, 15}, {10, 30}}, 0x80405060},
        {"a triangle too long for the direct writes", {{3, 2}, {40000, 15}, {10, 30}}, Brush},
    };
    const QRect clip(0, 0, 30, 40);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        QImage image = Blank({40, 40});
        QPainter painter(&image);
        painter.setClipRect(5, 5, 10, 10);
        painter.translate(7, 9);
        painter.setPen(QPen(Qt::red, 3));
        painter.setBrush(Qt::green);
        FillTriangle(image, clip, {0, 0}, row.Corners, Pen, row.Brush);
        EXPECT_EQ(painter.clipBoundingRect(), QRectF(-2, -4, 10, 10));
        EXPECT_EQ(painter.transform(), QTransform::fromTranslate(7, 9));
        EXPECT_EQ(painter.pen(), QPen(Qt::red, 3));
        EXPECT_EQ(painter.brush(), QBrush(Qt::green));
        painter.end();
        EXPECT_TRUE(SameImage(image, PainterDrawing({40, 40}, QImage::Format_RGB32, clip, {0, 0}, row.Corners, Pen,
                                                    row.Brush)));
    }
}

}  // namespace
