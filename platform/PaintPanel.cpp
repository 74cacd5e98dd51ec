// A bevelled panel that paints through its own off-screen image and holds light paint boxes.
#include "platform/PaintPanel.h"

#include "pieces/Rotators.h"
#include "platform/Controls.h"
#include "platform/QtCanvas.h"
#include "platform/TriangleFill.h"

#include <QAbstractEventDispatcher>
#include <QMouseEvent>
#include <QPaintEvent>

namespace {

constexpr TColor clBevelLight = 0xFFFFFF;
constexpr TColor clBevelShadow = 0xA0A0A0;
constexpr TColor clBevelInnerLight = 0xE3E3E3;
constexpr TColor clBevelInnerShadow = 0x696969;

// Light lines on the top and left stop one pixel short, and shadow lines on the bottom and right
// run full length, so the shadow owns both end corners. For example, a 100 x 50 rectangle gets a
// light top line over x 0 to 98 and a shadow right line at x 99.
void DrawRaisedFrame(QPainter& p, QRect r, TColor light, TColor shadow) {
    p.setPen(ToQColor(light));
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(ToQColor(shadow));
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

}  // namespace

void TBoxCanvas::Polygon(std::span<const TPoint> points) {
    // Triangles with a one-pixel pen go to the panel's own filler, which writes into the image
    // directly without a QPainter.
    if (points.size() == 3 && FPenWidth == 1) {
        FBox.Panel().FillTriangle(FBox, {points[0], points[1], points[2]}, FPen, FBrush);
        return;
    }
    QPainter* p = FBox.Panel().PainterFor(FBox);
    if (!p) return;
    FBox.Panel().UsePenAndBrush(FPen, FPenWidth, FBrush);
    QPoint corners[8];
    const int n = static_cast<int>(std::min<std::size_t>(points.size(), 8));
    // Up to eight points are copied into a stack array; a longer polygon is built as a QPolygon
    // instead.
    if (n == static_cast<int>(points.size())) {
        for (int i = 0; i < n; ++i) corners[i] = QPoint(points[i].X, points[i].Y);
        p->drawPolygon(corners, n);
        return;
    }
    QPolygon poly;
    for (const auto& pt : points) poly << QPoint(pt.X, pt.Y);
    p->drawPolygon(poly);
}

TRect TBoxCanvas::VisibleRect() const {
    QRect r = FBox.Panel().DrawableRect(FBox);
    r.translate(-FBox.Rect().topLeft());
    // The panel's drawable area is moved into box coordinates and given exclusive right and bottom
    // edges. For example, a fully drawable 30 x 30 box at (10,20) gives {0, 0, 30, 30}.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void TBoxCanvas::Rectangle(int left, int top, int right, int bottom) {
    // The bars of the whole board, most of them outside a cell being repainted.
    const int pen = std::max(FPenWidth, 1);
    // The rectangle is grown by the pen width on every side before the test, so strokes just
    // outside still count. A rectangle clipped away entirely never opens a painter.
    if (!VisibleRect().Touches(left - pen, top - pen, right - 1 + pen, bottom - 1 + pen)) return;
    QPainter* p = FBox.Panel().PainterFor(FBox);
    if (!p) return;
    FBox.Panel().UsePenAndBrush(FPen, FPenWidth, FBrush);
    // A one-pixel outline of QRect(x, y, w, h) covers x..x + w, so w is one short.
    p->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

TPaintBox::TPaintBox(TPaintPanel& panel, QRect rect, int tag)
    : QObject(&panel), FPanel(panel), FRect(rect), FTag(tag), FCanvas(*this) {}

// Recomposes only this box's rectangle; it reaches the screen later, through update or
// ShowPending.
void TPaintBox::Refresh() { FPanel.RefreshRect(FRect); }

namespace {

// Every panel alive, and what shows their pending drawing before a wait and whenever
// the event loop is about to run pending events (or to wait for some).
class TShowPending : public QObject {
public:
    std::vector<TPaintPanel*> Panels;

    // Only the first panel installs the hook and the loop connections; later panels are only
    // appended.
    void Add(TPaintPanel* panel) {
        if (Panels.empty()) {
            SetShowBeforeDelay([this] { ShowAll(); });
            QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
            connect(loop, &QAbstractEventDispatcher::awake, this, [this] { ShowAll(); });
            connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] { ShowAll(); });
        }
        Panels.push_back(panel);
    }
    // The last removal drops the hook and the connections, so no callback refers to a destroyed
    // panel.
    void Remove(TPaintPanel* panel) {
        std::erase(Panels, panel);
        if (!Panels.empty()) return;
        SetShowBeforeDelay(nullptr);
        if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance()) loop->disconnect(this);
    }
    void ShowAll() {
        for (TPaintPanel* panel : Panels) panel->ShowPending();
    }
};

TShowPending& Pending() {
    static TShowPending pending;
    return pending;
}

TPaintPanel::TClock& FrameClock() {
    static TPaintPanel::TClock clock;
    return clock;
}

std::chrono::steady_clock::time_point Now() {
    // A clock set through SetFrameClock replaces the steady clock, for example so time can be
    // driven by hand.
    return FrameClock() ? FrameClock()() : std::chrono::steady_clock::now();
}

}  // namespace

TPaintPanel::TPaintPanel(QWidget* parent) : QWidget(parent) {
    // The panel paints every pixel itself, so Qt does not clear its background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Pending().Add(this);
}

TPaintPanel::~TPaintPanel() {
    Pending().Remove(this);
    EndPainter();
}

TPaintBox* TPaintPanel::AddBox(QRect rect, int tag) {
    // The panel owns its boxes. Later boxes lie above earlier ones for BoxAt.
    FBoxes.push_back(std::make_unique<TPaintBox>(*this, rect, tag));
    return FBoxes.back().get();
}

void TPaintPanel::SetColor(TColor color) {
    // Setting the same colour again skips the costly background re-render.
    if (color == FColor) return;
    FColor = color;
    InvalidateBackground();
}

void TPaintPanel::SetCaption(const QString& caption) {
    if (caption == FCaption) return;
    FCaption = caption;
    InvalidateBackground();
}

void TPaintPanel::SetCaptionStyle(const QFont& font, TColor color) {
    // Unlike the other setters, there is no equality check, so every call re-renders the
    // background.
    FCaptionFont = font;
    FCaptionColor = color;
    InvalidateBackground();
}

void TPaintPanel::InvalidateBackground() {
    FBackgroundValid = false;
    // FStale makes the next paintEvent or Image() recompose the whole panel.
    FStale = true;
    if (!FRecomposing) update();  // a repaint under way takes the change in itself
}

void TPaintPanel::resizeEvent(QResizeEvent*) {
    // Ended first because the painter draws on the image being replaced. The new image holds only
    // the colour until FStale triggers a recompose.
    EndPainter();
    FImage = QImage(size(), QImage::Format_RGB32);
    FImage.fill(ToQColor(FColor));
    FStale = true;
}

void TPaintPanel::EnsureImage() {
    // Unlike resizeEvent, a new image here is not marked stale.
    if (FImage.size() == size()) return;
    EndPainter();
    FImage = QImage(size(), QImage::Format_RGB32);
    FImage.fill(ToQColor(FColor));
}

QPainter& TPaintPanel::Painter() {
    // Opened lazily and kept across draws until EndPainter. A fresh painter has no box clip, so
    // FPainterBox is cleared.
    if (!FPainter) {
        EnsureImage();
        FPainter = std::make_unique<QPainter>(&FImage);
        FPainterBox = nullptr;
    }
    return *FPainter;
}

void TPaintPanel::EndPainter() {
    FPainter.reset();
    FPainterBox = nullptr;
    // The next painter starts with default pen and brush, so the cached values must be set again.
    FPenValid = false;
    FBrushValid = false;
}

QRect TPaintPanel::DrawableRect(const TPaintBox& box) const {
    // Cached per box and panel size. During a recompose the box is clipped to the area being
    // recomposed, otherwise to the drawing limit; Ready stays false until NewClipFor.
    if (&box == FClip.Box && FClip.Size == size()) return FClip.Drawable;
    QRect r = box.Rect();
    if (FRecomposing)
        r &= *FRecomposing;
    else if (FLimit)
        r &= *FLimit;
    FClip = {&box, size(), r, false};
    return r;
}

void TPaintPanel::LimitDrawing(std::optional<QRect> area) {
    // An empty optional lifts the limit.
    FLimit = area;
    FPainterBox = nullptr;  // the painter's clip is the box's under the old limit
    ForgetClip();
}

bool TPaintPanel::NewClipFor(TPaintBox& box) {
    const QRect clip = DrawableRect(box);
    if (clip.isEmpty()) return false;  // nothing would show
    if (!FRecomposing && !FUnshown.contains(clip)) {
        // The union is a bounding rectangle: (0,0,10,10) joined with (20,0,10,10) gives
        // (0,0,30,10), gap included.
        FUnshown |= clip;
        update(clip);  // at the latest when events next run
    }
    EnsureImage();
    FClip.Ready = true;
    return true;
}

void TPaintPanel::FillTriangle(TPaintBox& box, const TPoint (&corners)[3], TColor pen, TColor brush) {
    if (!ClipFor(box)) return;
    ::FillTriangle(FImage, FClip.Drawable, box.Rect().topLeft(), corners, ToQRgb(pen), ToQRgb(brush));
}

QPainter* TPaintPanel::PainterFor(TPaintBox& box) {
    if (!ClipFor(box)) return nullptr;
    QPainter& p = Painter();
    // Every box shares one painter; translating puts the box's top-left corner at (0,0).
    if (FPainterBox != &box) {
        // Only set up the clip and origin when the box changes.
        p.resetTransform();
        p.setClipRect(FClip.Drawable);
        p.translate(box.Rect().topLeft());
        FPainterBox = &box;
    }
    return &p;
}

void TPaintPanel::UsePenAndBrush(TColor pen, int penWidth, TColor brush) {
    QPainter& p = Painter();
    // Pen and brush are cached, so repeated calls with the same values leave the painter
    // untouched.
    if (!FPenValid || pen != FPen || penWidth != FPenWidth) {
        p.setPen(QPen(ToQColor(pen), penWidth));
        FPen = pen;
        FPenWidth = penWidth;
        FPenValid = true;
    }
    if (!FBrushValid || brush != FBrush) {
        p.setBrush(ToQColor(brush));
        FBrush = brush;
        FBrushValid = true;
    }
}

void TPaintPanel::RenderBackground() {
    // The giant caption is drawn as a path at that size: far too slow for every cell repaint
    // of an animation, so the panel's own picture is kept apart and copied.
    FBackground = QImage(size(), QImage::Format_RGB32);
    FBackground.fill(ToQColor(FColor));
    QPainter p(&FBackground);
    const QRect all(QPoint(0, 0), size());
    DrawRaisedFrame(p, all, clBevelLight, clBevelShadow);
    // The outer ring uses the brighter pair, the inner ring the darker pair, and the caption sits
    // inside both.
    DrawRaisedFrame(p, all.adjusted(1, 1, -1, -1), clBevelInnerLight, clBevelInnerShadow);
    if (!FCaption.isEmpty()) {
        p.setFont(FCaptionFont);
        p.setPen(ToQColor(FCaptionColor));
        p.drawText(all.adjusted(2, 2, -2, -2), Qt::AlignCenter, FCaption);
    }
    FBackgroundValid = true;
}

QRect TPaintPanel::Recompose(const QRect& area) {
    const QRect all(QPoint(0, 0), size());
    QRect rect = area & all;
    if (rect.isEmpty()) return rect;
    // The boxes' paint handlers may give the panel a new colour. Then the panel shows it
    // whole, margin included: once more over everything, which sets the same colour.
    for (int pass = 0; pass < 3; ++pass) {
        ++FRefreshCount;
        if (!FBackgroundValid || FBackground.size() != size()) RenderBackground();
        QPainter& p = Painter();
        FPainterBox = nullptr;
        p.resetTransform();
        p.setClipRect(rect);
        // Source mode copies the background pixels exactly, replacing what the image held there.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(rect, FBackground, rect);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        FPenValid = false;
        FBrushValid = false;
        // While set, box drawing is clipped to this area, NewClipFor does not mark drawing as
        // unshown, and InvalidateBackground does not schedule an update.
        FRecomposing = rect;
        ForgetClip();
        for (const auto& box : FBoxes) {
            if (!box->OnPaint || !box->Rect().intersects(rect)) continue;
            FPainterBox = nullptr;
            box->OnPaint(box.get());
        }
        FRecomposing.reset();
        ForgetClip();
        FPainterBox = nullptr;
        if (FBackgroundValid) break;
        // A handler invalidated the background, so the next pass redraws the whole panel. After
        // three passes the loop ends regardless, and FStale then stays set.
        rect = all;
    }
    // The image counts as current only when the whole panel was recomposed over a valid
    // background.
    if (rect == all && FBackgroundValid) FStale = false;
    return rect;
}

void TPaintPanel::Refresh() {
    // Recomposes everything and puts it on screen at once, instead of waiting for the event loop.
    RefreshRect(rect());
    ShowPending();
}

void TPaintPanel::RefreshRect(const QRect& r) {
    const QRect done = Recompose(r);
    if (done.isEmpty()) return;
    // update is scheduled only for area not already pending.
    if (!FUnshown.contains(done)) {
        FUnshown |= done;
        update(done);  // at the latest when events next run
    }
}

void TPaintPanel::ShowPending() {
    if (FUnshown.isEmpty()) return;
    const QRect unshown = FUnshown;
    FUnshown = QRect();  // the repaint below sends events of its own
    ForgetClip();
    EndPainter();
    repaint(unshown);
}

void TPaintPanel::ShowPendingAtPace() {
    // Shows only once FrameInterval has passed since the last paintEvent: with a 16 ms interval
    // and the last show 10 ms ago, nothing happens.
    if (Now() - FLastShown >= FrameInterval) ShowPending();
}

void TPaintPanel::SetFrameClock(TClock clock) { FrameClock() = std::move(clock); }

const QImage& TPaintPanel::Image() {
    if (FStale) Recompose(rect());
    // The painter is ended, so the image is returned complete.
    EndPainter();
    return FImage;
}

void TPaintPanel::paintEvent(QPaintEvent* event) {
    if (FStale) Recompose(rect());
    EndPainter();
    // FUnshown is cleared only when this paint covers all of it; a partial paint leaves it
    // pending.
    if ((QRegion(FUnshown) - event->region()).isEmpty()) {
        FUnshown = QRect();
        ForgetClip();
    }
    QPainter p(this);
    const QRect r = event->rect();
    // Copies only the bounding rectangle of the event's region from the image.
    p.drawImage(r, FImage, r);
    FLastShown = Now();
}

TPaintBox* TPaintPanel::BoxAt(QPoint local) const {
    // Searched from last to first, so the later of two overlapping boxes wins.
    for (auto it = FBoxes.rbegin(); it != FBoxes.rend(); ++it)
        if ((*it)->Rect().contains(local)) return it->get();
    return nullptr;
}

QObject* TPaintPanel::ControlAt(QPoint local) {
    if (TPaintBox* box = BoxAt(local)) return box;
    return this;
}

void TPaintPanel::mousePressEvent(QMouseEvent* event) {
    TPaintBox* box = BoxAt(event->position().toPoint());
    // A press outside every box is still accepted but reaches no handler, and the sender is null.
    PassMouseDown(box ? box->OnMouseDown : TMouseDownHandler(), box, event);
}
