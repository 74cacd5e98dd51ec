// The main window's controls.
#include "platform/Controls.h"

#include "platform/QtCanvas.h"

#include <QMouseEvent>
#include <QPainter>

// Only these three return true, so PassMouseDown accepts a press of any other button and then
// drops it.
bool IsKnownButton(Qt::MouseButton button) {
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

// Every button other than right and middle maps to left, so a caller must first filter with
// IsKnownButton, or an unknown button would pass as a left press.
TMouseButton ToMouseButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::RightButton: return TMouseButton::mbRight;
        case Qt::MiddleButton: return TMouseButton::mbMiddle;
        default: return TMouseButton::mbLeft;
    }
}

// Keyboard modifiers and held buttons share one mask. For example, Ctrl held with the left button
// down gives ssCtrl | ssLeft = 4 | 8 = 12. For a press, Qt's buttons() already includes the button
// just pressed.
TShiftState ToShiftState(const QMouseEvent* event) {
    TShiftState s = 0;
    const auto mods = event->modifiers();
    if (mods & Qt::ShiftModifier) s |= ssShift;
    if (mods & Qt::AltModifier) s |= ssAlt;
    if (mods & Qt::ControlModifier) s |= ssCtrl;
    const auto buttons = event->buttons();
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    if (event->type() == QEvent::MouseButtonDblClick) s |= ssDouble;
    return s;
}

void PassMouseDown(const TMouseDownHandler& handler, QObject* sender, QMouseEvent* event) {
    // Accepting comes first, so the press stops at this control even when no handler is set or the
    // button is unknown.
    event->accept();
    if (handler && IsKnownButton(event->button()))
        handler(sender, ToMouseButton(event->button()), ToShiftState(event), event->globalPosition().toPoint());
}

bool TakeUnlessLeft(QMouseEvent* event) {
    // A left press is not taken: false tells the caller to hand it to the base class, which does
    // the normal click handling.
    if (event->button() == Qt::LeftButton) return false;
    event->accept();
    return true;
}

QFont DesignFont(const QString& family, int pixelSize, bool bold) {
    // The stand-ins come with the set-up: Carlito for Calibri, Liberation Sans for Arial and
    // MS Sans Serif, Comfortaa for Comic Sans MS (it has Cyrillic, which Comic Neue lacks).
    QStringList families{family};
    // The requested family stays first in the list, so it is used whenever it is installed; the
    // added family is only a fallback.
    if (family == "Calibri") families << "Carlito";
    if (family == "Arial" || family == "MS Sans Serif") families << "Liberation Sans";
    if (family == "Comic Sans MS") families << "Comfortaa";
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Stretch is reset before measuring, so an earlier narrowing does not skew the width. For example,
// text 200 px wide in 150 px gives a stretch of 100 * 150 / 200 = 75. The floor of 50 lets text
// more than twice too wide still overflow. The width > 0 test guards the division.
void FitText(QWidget* widget, const QString& text, int available) {
    QFont font = widget->font();
    font.setStretch(QFont::Unstretched);
    const int width = QFontMetrics(font).horizontalAdvance(text);
    if (width > available && width > 0) font.setStretch(std::max(50, 100 * available / width));
    widget->setFont(font);
}

TShape::TShape(QWidget* parent, Kind kind, QRect rect, TColor brush, TColor pen, int penWidth, int tag)
    : QWidget(parent), FKind(kind), FBrush(brush), FPen(pen), FPenWidth(penWidth), FTag(tag) {
    setGeometry(rect);
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(ToQColor(FPen), FPenWidth);
    p.setPen(pen);
    p.setBrush(ToQColor(FBrush));
    // The pen lies inside the rectangle, as the design's shapes draw it.
    const double inset = FPenWidth / 2.0;
    // For example, a pen width of 3 gives an inset of 1.5, so a stroke centred on r stays inside
    // the widget.
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (FKind == Ellipse) {
        p.drawEllipse(r);
    } else {
        // The corner radius is an eighth of the shorter side: an 80 x 40 shape gets radius 5.
        const double radius = std::min(width(), height()) / 8.0;
        p.drawRoundedRect(r, radius, radius);
    }
}

void TShape::mousePressEvent(QMouseEvent* event) { PassMouseDown(OnMouseDown, this, event); }

namespace {

QString Css(TColor c) { return ToQColor(c).name(); }

}  // namespace

TFlatButton::TFlatButton(QWidget* parent, QRect rect, const QString& caption, TColor face, TColor pressedFace,
                         TColor text, bool bold)
    : QPushButton(caption, parent) {
    setGeometry(rect);
    setFont(DesignFont("Comic Sans MS", 17, bold));
    // The arguments fill %1 face, %2 text, %3 pressed face and %4 a border of the face darkened by
    // 140. Hovering turns the border to the text colour.
    setStyleSheet(QString("QPushButton { background: %1; color: %2; border: 1px solid %4; border-radius: 3px; }"
                          "QPushButton:hover { border-color: %2; }"
                          "QPushButton:pressed { background: %3; }")
                      .arg(Css(face), Css(text), Css(pressedFace), ToQColor(face).darker(140).name()));
    // Called after setGeometry and setFont, so the fit is measured against the final width and
    // font.
    SetCaption(caption);
}

void TFlatButton::SetCaption(const QString& caption) {
    setText(caption);
    // Eight pixels of the width are kept free of text, for the border and padding.
    FitText(this, caption, width() - 8);
}

void TFlatButton::mousePressEvent(QMouseEvent* event) {
    // A non-left press never reaches QPushButton, so the button neither clicks nor shows as
    // pressed.
    if (!TakeUnlessLeft(event)) QPushButton::mousePressEvent(event);
}

void TFlatButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!TakeUnlessLeft(event)) QPushButton::mouseReleaseEvent(event);
}

TOptionBox::TOptionBox(QWidget* parent, QRect rect, const QString& caption, bool checked)
    : QCheckBox(caption, parent) {
    setGeometry(rect);
    setChecked(checked);
    setFont(DesignFont("Comic Sans MS", 13, false));
    QPalette pal = palette();
    // Both roles get the same colour, so the caption's colour does not depend on which role the
    // style paints it with.
    pal.setColor(QPalette::WindowText, ToQColor(0x00400040));
    pal.setColor(QPalette::ButtonText, ToQColor(0x00400040));
    setPalette(pal);
    setAutoFillBackground(true);
}

// The whole widget rectangle counts as a hit, not only the indicator and text that QCheckBox
// checks by default.
bool TOptionBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void TOptionBox::mousePressEvent(QMouseEvent* event) {
    if (!TakeUnlessLeft(event)) QCheckBox::mousePressEvent(event);
}

void TOptionBox::mouseReleaseEvent(QMouseEvent* event) {
    if (!TakeUnlessLeft(event)) QCheckBox::mouseReleaseEvent(event);
}

TStaticLabel::TStaticLabel(QWidget* parent, QRect rect, const QString& caption, const QFont& font, TColor text,
                           TColor background)
    : QLabel(caption, parent) {
    setGeometry(rect);
    setFont(font);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Measured after setFont, so the fit uses the font that was passed in.
    FitText(this, caption, rect.width());
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ToQColor(text));
    pal.setColor(QPalette::Window, ToQColor(background));
    setPalette(pal);
    setAutoFillBackground(true);
}

// The press is accepted, so it never propagates to the parent.
void TStaticLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

namespace {

constexpr TColor clLevelBackground = 0x00D2E4EA;

}  // namespace

TLevelDisplay::TLevelDisplay(QWidget* parent, QRect rect) : QWidget(parent) { setGeometry(rect); }

// The bands run top to bottom and are contiguous: each From equals the previous To, covering rows
// 0 to 107. The list is built once, on the first call.
const std::vector<TLevelDisplay::Band>& TLevelDisplay::Bands() {
    static const std::vector<Band> bands = {
        {0, 40, 0x0077A903},  {40, 65, 0x00699502}, {65, 66, 0x00C0DCC0}, {66, 68, 0x00699502},
        {68, 71, 0x00C0DCC0}, {71, 73, 0x0046189A}, {73, 74, 0x00C0DCC0}, {74, 97, 0x0046189A},
        {97, 107, 0x00390975},
    };
    return bands;
}

void TLevelDisplay::SetCaption(const QString& caption) {
    FCaption = caption;
    update();
}

void TLevelDisplay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(clLevelBackground));
    p.setFont(DesignFont("Comic Sans MS", 93, true));
    // The same caption is drawn once per band, clipped to that band's rows, so each horizontal
    // strip of the glyphs takes the band's colour. Rows at 107 and below belong to no band and
    // show only the background.
    for (const Band& band : Bands()) {
        p.setClipRect(QRect(0, band.From, width(), band.To - band.From));
        p.setPen(ToQColor(band.Color));
        p.drawText(rect(), Qt::AlignHCenter | Qt::AlignTop, FCaption);
    }
}

void TLevelDisplay::mousePressEvent(QMouseEvent* event) { PassMouseDown(OnMouseDown, this, event); }
