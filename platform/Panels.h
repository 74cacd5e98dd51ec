// The editor's controls: components with an owner and a tag, bevelled panels and static
// texts whose colour and caption setters repaint when events next run, and the "several
// items" cursor.
#pragma once

#include "platform/Canvas.h"
#include "platform/PaintPanel.h"

#include <QCursor>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

// The owner and tag that a form gives a component. The owner is not the Qt parent: a
// matrix cell lies on its matrix's panel but belongs to the matrix frame.
class TComponent {
public:
    virtual ~TComponent() = default;
    QObject* Owner() const { return FOwner; }
    int Tag() const { return FTag; }
    // The components that name this one as their owner, in creation order.
    const std::vector<QPointer<QObject>>& Components() const { return FComponents; }

protected:
    // self is the object that derives from this; it joins the owner's components
    // when the owner is a component too.
    TComponent(QObject* self, QObject* owner, int tag);

private:
    QPointer<QObject> FOwner;
    int FTag;
    std::vector<QPointer<QObject>> FComponents;
};

// Null, 0 and nothing for an object that is no component.
QObject* OwnerOf(const QObject* object);
int TagOf(const QObject* object);
const std::vector<QPointer<QObject>>& ComponentsOf(const QObject* object);

// The drag cursor for several items: an arrow over a small stack of sheets.
const QCursor& MultiDragCursor();

// A panel with a border and a colour of its own; presses go to OnMouseDown.
class TPanel : public QWidget, public TComponent {
    Q_OBJECT
public:
    enum class TBorder { RaisedBevels, Single };
    TPanel(QWidget* parent, QObject* owner, QRect rect, TColor color, TBorder border, int tag = 0);

    TColor Color() const { return FColor; }
    // Repaints when events next run, so that the changes of one handler make one paint;
    // the colour the panel already has does nothing.
    void SetColor(TColor color);

    TMouseDownHandler OnMouseDown;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TColor FColor;
    TBorder FBorder;
};

// A fixed-size text. Without a colour of its own it shows what lies beneath it. A text
// wider than its box is drawn narrowed so that it shows whole.
class TStaticText : public QWidget, public TComponent {
    Q_OBJECT
public:
    enum class TBorder { None, SunkenSoft, LoweredInner };
    TStaticText(QWidget* parent, QObject* owner, QRect rect, const QString& caption, int tag = 0);

    void SetStyle(const QFont& font, TColor text, Qt::Alignment alignment, TBorder border);

    QString Caption() const { return FCaption; }
    std::optional<TColor> Color() const { return FColor; }
    // Both repaint when events next run: a caption and a colour set in one handler make
    // one paint. A value the text already has does nothing.
    void SetCaption(const QString& caption);
    void SetColor(TColor color);

    TMouseDownHandler OnMouseDown;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString FCaption;
    std::optional<TColor> FColor;
    TColor FTextColor = 0;
    Qt::Alignment FAlignment = Qt::AlignLeft;
    TBorder FBorder = TBorder::None;
};
