// The main window's controls: shapes, flat buttons, check boxes, labels and the banded
// level display. Mouse events become (button, shift state, screen point) here.
#pragma once

#include "platform/Canvas.h"
#include "platform/Input.h"
#include "platform/PaintPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <vector>

class QMouseEvent;

// Left, right and middle: the only buttons the handlers know. Any other (back, forward)
// is no press at all.
bool IsKnownButton(Qt::MouseButton button);
// For the three known buttons only.
TMouseButton ToMouseButton(Qt::MouseButton button);
TShiftState ToShiftState(const QMouseEvent* event);
// Takes a press for its control, so it never falls through to the window behind, and
// hands it on as (sender, button, shift state, screen point); a press of an unknown
// button is taken and goes nowhere.
void PassMouseDown(const TMouseDownHandler& handler, QObject* sender, QMouseEvent* event);
// Push buttons and check boxes act on the left button only. A press or release of any
// other button is taken here, so it never reaches the window behind; true when taken.
bool TakeUnlessLeft(QMouseEvent* event);

// A font asked for by the design's name first, then by the stand-in installed here.
QFont DesignFont(const QString& family, int pixelSize, bool bold);
// Narrows the widget's font where a wider stand-in would not fit the design's box.
void FitText(QWidget* widget, const QString& text, int available);

// The window's background: a press on it reaches the window itself.
class TFormSurface : public QWidget {
    Q_OBJECT
public:
    explicit TFormSurface(QWidget* parent) : QWidget(parent) {}
    TMouseDownHandler OnMouseDown;

protected:
    void mousePressEvent(QMouseEvent* event) override { PassMouseDown(OnMouseDown, this, event); }
};

// A shape drawn with a pen and a solid brush; hit anywhere inside its rectangle.
class TShape : public QWidget {
    Q_OBJECT
public:
    enum Kind { RoundRect, Ellipse };
    TShape(QWidget* parent, Kind kind, QRect rect, TColor brush, TColor pen, int penWidth, int tag = 0);

    int Tag() const { return FTag; }
    void SetPenColor(TColor color) { FPen = color; }
    void SetBrushColor(TColor color) { FBrush = color; }
    TColor PenColor() const { return FPen; }
    TColor BrushColor() const { return FBrush; }

    TMouseDownHandler OnMouseDown;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Kind FKind;
    TColor FBrush;
    TColor FPen;
    int FPenWidth;
    int FTag;
};

// A flat push button with the design's face, pressed face and text colours.
class TFlatButton : public QPushButton {
    Q_OBJECT
public:
    TFlatButton(QWidget* parent, QRect rect, const QString& caption, TColor face, TColor pressedFace,
                TColor text, bool bold);
    void SetCaption(const QString& caption);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A check box that paints the window's colour behind it, as the design's do, and
// toggles on a press anywhere on it.
class TOptionBox : public QCheckBox {
    Q_OBJECT
public:
    TOptionBox(QWidget* parent, QRect rect, const QString& caption, bool checked);

protected:
    bool hitButton(const QPoint& pos) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A fixed text on its own background that swallows presses.
class TStaticLabel : public QLabel {
    Q_OBJECT
public:
    TStaticLabel(QWidget* parent, QRect rect, const QString& caption, const QFont& font, TColor text,
                 TColor background);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// One number in horizontal colour bands: the look of nine stacked labels of one caption.
class TLevelDisplay : public QWidget {
    Q_OBJECT
public:
    struct Band {
        int From;  // first row, counted from the top edge
        int To;    // one past the last row
        TColor Color;
    };
    TLevelDisplay(QWidget* parent, QRect rect);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    static const std::vector<Band>& Bands();

    TMouseDownHandler OnMouseDown;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString FCaption = "1";
};
