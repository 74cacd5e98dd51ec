// A bevelled panel that paints through its own off-screen image and holds light paint
// boxes: rectangles with a tag, a canvas and handlers, stacked in creation order.
#pragma once

#include "platform/Canvas.h"
#include "platform/DragManager.h"
#include "platform/Input.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TPaintPanel;
class TPaintBox;

// Draws onto the panel's image, clipped to its box and with the box's corner as origin.
class TBoxCanvas : public TCanvas {
public:
    explicit TBoxCanvas(TPaintBox& box) : FBox(box) {}
    void SetPenWidth(int width) override { FPenWidth = width; }
    void SetPenColor(TColor color) override { FPen = color; }
    void SetBrushColor(TColor color) override { FBrush = color; }
    void Polygon(std::span<const TPoint> points) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    // The box, or during a repaint its part in the rectangle being recomposed.
    TRect VisibleRect() const override;

private:
    TPaintBox& FBox;
    int FPenWidth = 1;
    TColor FPen = 0;
    TColor FBrush = 0xFFFFFF;
};

using TMouseDownHandler = std::function<void(QObject* sender, TMouseButton, TShiftState, QPoint global)>;

class TPaintBox : public QObject {
    Q_OBJECT
public:
    TPaintBox(TPaintPanel& panel, QRect rect, int tag);

    int Tag() const { return FTag; }
    QRect Rect() const { return FRect; }  // in the panel
    int Left() const { return FRect.left(); }
    int Top() const { return FRect.top(); }
    int Width() const { return FRect.width(); }
    int Height() const { return FRect.height(); }
    TCanvas& Canvas() { return FCanvas; }
    TPaintPanel& Panel() { return FPanel; }

    // Repaints the box's rectangle of the panel now, bottom up; the screen shows it before
    // the next wait or when the event loop next runs (the panel's ShowPending).
    void Refresh();

    std::function<void(TPaintBox*)> OnPaint;
    TMouseDownHandler OnMouseDown;

private:
    TPaintPanel& FPanel;
    QRect FRect;
    int FTag;
    TBoxCanvas FCanvas;
};

class TPaintPanel : public QWidget, public TControlHost {
    Q_OBJECT
public:
    explicit TPaintPanel(QWidget* parent);
    ~TPaintPanel() override;

    TPaintBox* AddBox(QRect rect, int tag);
    const std::vector<std::unique_ptr<TPaintBox>>& Boxes() const { return FBoxes; }

    // A new colour repaints the panel: inside a repaint of the panel that repaint ends
    // with the whole panel in the new colour, otherwise when events next run. The same
    // colour does nothing.
    void SetColor(TColor color);
    TColor Color() const { return FColor; }
    void SetCaption(const QString& caption);
    QString Caption() const { return FCaption; }
    void SetCaptionStyle(const QFont& font, TColor color);

    // Repaints the whole panel now, bottom up, and shows it.
    void Refresh();
    // Repaints one rectangle of the panel now, bottom up. The picture is complete when it
    // returns; the screen gets it with the next ShowPending, which comes at the latest
    // before the next Delay waits and when the event loop next runs, before it handles any
    // event: the repaints between two waits reach the screen together.
    void RefreshRect(const QRect& rect);
    // Shows now whatever the panel has drawn and not shown yet, repaints and drawing
    // outside a repaint alike.
    void ShowPending();
    // The same at the display's pace: only when the screen got nothing from the panel for
    // about a frame (FrameInterval); otherwise the drawing waits for a later call, the next
    // wait or the event loop, which all show it.
    void ShowPendingAtPace();
    static constexpr std::chrono::milliseconds FrameInterval{8};
    // Tests give the panels a clock of their own; null restores the steady clock.
    using TClock = std::function<std::chrono::steady_clock::time_point()>;
    static void SetFrameClock(TClock clock);

    // Until lifted (nullopt), drawing outside a repaint touches only this rectangle: the
    // caller knows that elsewhere it would draw the same pixels again.
    void LimitDrawing(std::optional<QRect> area);
    // How many rectangles have been recomposed, for tests and benchmarks.
    long RefreshCount() const { return FRefreshCount; }

    // The panel's picture as it stands, drawings outside a repaint included.
    const QImage& Image();

    QObject* ControlAt(QPoint local) override;
    TPaintBox* BoxAt(QPoint local) const;

    // The painter for one box's canvas: clipped to the box (and to the rectangle being
    // recomposed, if any), with the box's corner as origin; null when nothing would show.
    QPainter* PainterFor(TPaintBox& box);
    // Where drawing on the box can show now, in the panel: the box, cut to the rectangle
    // being recomposed or to the limit on drawing outside a repaint.
    QRect DrawableRect(const TPaintBox& box) const;
    // A triangle with a one-pixel outline on one box's canvas, clipped as PainterFor's.
    void FillTriangle(TPaintBox& box, const TPoint (&corners)[3], TColor pen, TColor brush);
    // Sets the painter's pen and brush where they differ from what it holds.
    void UsePenAndBrush(TColor pen, int penWidth, TColor brush);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RenderBackground();
    void InvalidateBackground();
    void EnsureImage();
    // Whether drawing on the box can show now, and where: FClip.Drawable. Notes drawing
    // outside a repaint for the screen.
    bool ClipFor(TPaintBox& box) {
        return (&box == FClip.Box && FClip.Ready && FClip.Size == size()) || NewClipFor(box);
    }
    bool NewClipFor(TPaintBox& box);
    QRect Recompose(const QRect& rect);  // the rectangle recomposed, which may be larger
    // Whenever the rectangle being recomposed, the limit or the unshown rectangle changes.
    void ForgetClip() { FClip.Box = nullptr; }
    QPainter& Painter();
    void EndPainter();

    std::vector<std::unique_ptr<TPaintBox>> FBoxes;
    QImage FImage;
    QImage FBackground;  // colour, bevels and caption: what lies under every box
    bool FBackgroundValid = false;
    std::unique_ptr<QPainter> FPainter;
    const TPaintBox* FPainterBox = nullptr;
    std::optional<QRect> FRecomposing;
    std::optional<QRect> FLimit;  // on drawing outside a repaint
    QRect FUnshown;  // drawn and not yet on the screen
    // The drawable rectangle of the box drawn on last: an instant move draws the eight
    // triangles of a cell in a row, and a paint handler all of its box's.
    struct TClipMemo {
        const TPaintBox* Box = nullptr;
        QSize Size;  // of the panel, for which the image was made ready
        QRect Drawable;
        bool Ready = false;  // noted as unshown unless recomposing, the image made ready
    };
    mutable TClipMemo FClip;
    std::chrono::steady_clock::time_point FLastShown{};
    TColor FColor = 0xF0F0F0;
    QString FCaption;
    QFont FCaptionFont;
    TColor FCaptionColor = 0;
    TColor FPen = 0;
    int FPenWidth = 1;
    bool FPenValid = false;
    TColor FBrush = 0;
    bool FBrushValid = false;
    bool FStale = true;  // the image must be recomposed whole before it is shown
    long FRefreshCount = 0;
};
