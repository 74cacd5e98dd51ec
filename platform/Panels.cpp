// The editor's controls.
#include "platform/Panels.h"

#include "platform/Controls.h"
#include "platform/QtCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

// The owner is kept as given, but self joins the owner's component list only when the owner is
// itself a TComponent; a plain QObject owner records nothing.
TComponent::TComponent(QObject* self, QObject* owner, int tag) : FOwner(owner), FTag(tag) {
    if (auto* o = dynamic_cast<TComponent*>(owner)) o->FComponents.push_back(self);
}

QObject* OwnerOf(const QObject* object) {
    // A failed dynamic_cast gives null, so any QObject can be asked, and a non-component yields
    // the defaults declared in the header.
    const auto* c = dynamic_cast<const TComponent*>(object);
    return c ? c->Owner() : nullptr;
}

int TagOf(const QObject* object) {
    const auto* c = dynamic_cast<const TComponent*>(object);
    return c ? c->Tag() : 0;
}

const std::vector<QPointer<QObject>>& ComponentsOf(const QObject* object) {
    // A function-local static, so the empty list returned for a non-component stays valid after
    // the call.
    static const std::vector<QPointer<QObject>> none;
    const auto* c = dynamic_cast<const TComponent*>(object);
    return c ? c->Components() : none;
}

const QCursor& MultiDragCursor() {
    // Built once, on the first call, and shared afterwards; the pixmap starts transparent, so only
    // the drawn shapes show.
    static const QCursor cursor = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setPen(Qt::black);
        // Three sheets, each a little lower and further right than the one behind it.
        for (int i = 0; i < 3; ++i) {
            p.setBrush(Qt::white);
            // With i = 0, 1, 2 the sheets start at (9,15), (12,18) and (15,21), and each later
            // sheet is drawn over the one before it.
            p.drawRect(9 + 3 * i, 15 + 3 * i, 11, 8);
        }
        // The arrow, tip at the hot spot.
        const QPoint arrow[] = {{0, 0}, {0, 15}, {4, 11}, {7, 17}, {9, 16}, {6, 10}, {11, 10}};
        p.setBrush(Qt::white);
        p.drawPolygon(arrow, 7);
        // Hot spot (0,0) is the arrow's tip, so the pointer position is where the tip points.
        return QCursor(pixmap, 0, 0);
    }();
    return cursor;
}

namespace {

constexpr TColor clBtnHighlight = 0x00FFFFFF;
constexpr TColor clBtnShadow = 0x00808080;
constexpr TColor clWindowFrame = 0x00646464;

// One ring of a bevel: top and left edges in one colour, bottom and right in the other.
void Bevel(QPainter& p, QRect r, TColor topLeft, TColor bottomRight) {
    // The bottom-right colour is drawn last, so the top-right and bottom-left corner pixels end up
    // in that colour.
    p.setPen(ToQColor(topLeft));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(ToQColor(bottomRight));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// A colour moved towards white (amount > 0) or black (amount < 0), in hundredths.
TColor Shade(TColor c, int amount) {
    const QColor q = ToQColor(c);
    // Integer hundredths: v = 100 with amount 40 gives 100 + 155*40/100 = 162; v = 192 with amount
    // -35 gives 192 - 67 = 125.
    const auto move = [amount](int v) { return amount > 0 ? v + (255 - v) * amount / 100 : v + v * amount / 100; };
    return FromQColor(QColor(move(q.red()), move(q.green()), move(q.blue())));
}

}  // namespace

TPanel::TPanel(QWidget* parent, QObject* owner, QRect rect, TColor color, TBorder border, int tag)
    : QWidget(parent), TComponent(this, owner, tag), FColor(color), FBorder(border) {
    setGeometry(rect);
    // paintEvent fills the whole rectangle first, so Qt need not clear the background beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPanel::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    update();
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A single border is one dark ring; otherwise two raised rings, the second inset one pixel.
    p.fillRect(rect(), ToQColor(FColor));
    const QRect r = rect();
    if (FBorder == TBorder::Single) {
        Bevel(p, r, clWindowFrame, clWindowFrame);
    } else {
        Bevel(p, r, clBtnHighlight, clBtnShadow);
        Bevel(p, r.adjusted(1, 1, -1, -1), clBtnHighlight, clBtnShadow);
    }
}

void TPanel::mousePressEvent(QMouseEvent* event) { PassMouseDown(OnMouseDown, this, event); }
// Every press is one mouse-down: the second press of a double click too.
void TPanel::mouseDoubleClickEvent(QMouseEvent* event) { PassMouseDown(OnMouseDown, this, event); }

TStaticText::TStaticText(QWidget* parent, QObject* owner, QRect rect, const QString& caption, int tag)
    : QWidget(parent), TComponent(this, owner, tag), FCaption(caption) {
    setGeometry(rect);
}

void TStaticText::SetStyle(const QFont& font, TColor text, Qt::Alignment alignment, TBorder border) {
    setFont(font);
    FTextColor = text;
    FAlignment = alignment;
    FBorder = border;
    update();
}

void TStaticText::SetCaption(const QString& caption) {
    if (caption == FCaption) return;
    FCaption = caption;
    update();
}

void TStaticText::SetColor(TColor color) {
    if (FColor == color) return;
    FColor = color;
    // Only once a colour is set does the text become opaque; until then nothing is filled and the
    // parent shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    update();
}

void TStaticText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    if (FColor) p.fillRect(r, ToQColor(*FColor));
    // Without a colour of its own, the soft border is shaded from a fixed grey face.
    const TColor face = FColor.value_or(0x00C0C0C0);
    switch (FBorder) {
        case TBorder::None: break;
        case TBorder::SunkenSoft:
            Bevel(p, r, Shade(face, -35), clBtnHighlight);
            Bevel(p, r.adjusted(1, 1, -1, -1), Shade(face, -15), Shade(face, 40));
            // The two-ring border takes two pixels on each side and the one-ring border one, so
            // the text stays clear of it.
            r.adjust(2, 2, -2, -2);
            break;
        case TBorder::LoweredInner:
            Bevel(p, r, clBtnShadow, clBtnHighlight);
            r.adjust(1, 1, -1, -1);
            break;
    }
    QFont f = font();
    const int width = QFontMetrics(f).horizontalAdvance(FCaption);
    // Example: a caption 200 pixels wide in a 150-pixel area gets stretch 75; the floor of 50
    // means a caption more than twice too wide still overflows. Checking width > 0 keeps the
    // division off zero.
    if (width > r.width() && width > 0) {
        f.setStretch(std::max(50, 100 * r.width() / width));
        p.setFont(f);
    }
    p.setPen(ToQColor(FTextColor));
    p.drawText(r, int(FAlignment | Qt::AlignTop), FCaption);
}

// As on the panel, every press reaches OnMouseDown, the second press of a double click included.
void TStaticText::mousePressEvent(QMouseEvent* event) { PassMouseDown(OnMouseDown, this, event); }
void TStaticText::mouseDoubleClickEvent(QMouseEvent* event) { PassMouseDown(OnMouseDown, this, event); }
