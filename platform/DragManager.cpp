// Drag and drop between the program's own controls, driven by an application-wide
// event filter that owns the mouse from the press to the end-drag.
#include "platform/DragManager.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>

namespace {

// Non-client-area events are included, so presses and moves on a window's frame are also taken
// during a drag.
bool IsMouseEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
        return true;
    default:
        return false;
    }
}

// Only valid on key events; the caller checks the event type first.
bool IsEsc(const QEvent* event) {
    return static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
}

}  // namespace

TDragManager& TDragManager::Instance() {
    static TDragManager instance;
    return instance;
}

// Connects destroyed only once per control: a control already in either map is skipped. The lambda
// uses the pointer only as a map key and never dereferences it.
void TDragManager::Track(QObject* control) {
    if (FHandlers.count(control) || FCursors.count(control)) return;
    // A later object at the same address must not inherit these.
    connect(control, &QObject::destroyed, this, [this, control] {
        FHandlers.erase(control);
        FCursors.erase(control);
    });
}

void TDragManager::SetHandlers(QObject* control, TDragHandlers handlers) {
    if (!control) return;
    Track(control);
    FHandlers[control] = std::move(handlers);
}

void TDragManager::SetDragCursor(QObject* control, Qt::CursorShape shape) {
    SetDragCursor(control, QCursor(shape));
}

void TDragManager::SetDragCursor(QObject* control, const QCursor& cursor) {
    if (!control) return;
    Track(control);
    FCursors[control] = cursor;
}

// A call while a drag is running is ignored. The filter is installed on qApp, so it sees the
// events of every object until Stop removes it.
void TDragManager::BeginDrag(QObject* source, QPoint pressGlobal, int threshold) {
    if (FDragging || !source) return;
    FSource = source;
    FPress = pressGlobal;
    FCursor = pressGlobal;
    FThreshold = threshold;
    FDragging = true;
    FActive = false;
    FOver = nullptr;
    FOverAccepted = false;
    FMovePending = false;
    FEnd = TEnd::None;
    qApp->installEventFilter(this);

    // Without a grab, moves stop coming outside the window or once no button is held.
    QWidget* grab = nullptr;
    // Climbs from the source to the nearest widget, which is the source itself when it is one; a
    // paint box yields its panel. The active window is used when that widget is hidden.
    for (QObject* o = source; o && !grab; o = o->parent()) grab = qobject_cast<QWidget*>(o);
    if (!grab || !grab->isVisible()) grab = QApplication::activeWindow();
    if (grab) {
        FGrab = grab;
        grab->grabMouse();
        FGrabbed = true;
    }
}

bool TDragManager::Dragging() const { return FDragging; }
bool TDragManager::Active() const { return FActive; }
QPoint TDragManager::CursorPos() const { return FCursor; }

QObject* TDragManager::ControlAtGlobal(QPoint global) {
    QWidget* widget = QApplication::widgetAt(global);
    if (!widget) return nullptr;
    // The climb stops at the first window, and the first host found decides. When the host answers
    // with itself, the widget originally hit, possibly a child, is returned.
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (auto* host = dynamic_cast<TControlHost*>(w)) {
            QObject* control = host->ControlAt(w->mapFromGlobal(global));
            return control && control != w ? control : widget;
        }
    }
    return widget;
}

bool TDragManager::eventFilter(QObject* watched, QEvent* event) {
    if (!FDragging) return false;
    const QEvent::Type type = event->type();
    if (IsMouseEvent(type) || type == QEvent::Wheel) {
        // A widget window passes the event on to the grabbing widget, where it is
        // swallowed; stopping it here would leave the window's record of the pressed
        // widget stale, and moves after the drag would go to that widget.
        if (FGrabbed && watched->isWindowType() && watched->inherits("QWidgetWindow"))
            return false;
        // Wheel events are swallowed without being handled, so nothing scrolls during a drag.
        if (type != QEvent::Wheel) OnMouse(static_cast<const QMouseEvent*>(event));
        return true;
    }
    switch (type) {
    case QEvent::ContextMenu:
        // Only context menus opened by the mouse are swallowed; those opened by the keyboard pass.
        return static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse;
    case QEvent::ShortcutOverride:
        // Keeps a shortcut on Esc from taking the key that ends the drag.
        if (!IsEsc(event)) return false;
        event->accept();
        return true;
    case QEvent::KeyPress:
        if (!IsEsc(event)) return false;
        RequestEnd(TEnd::Cancel);
        return true;
    case QEvent::WindowDeactivate:
        // Deactivation of the grab's window cancels the drag, yet the event still reaches its
        // target.
        if (FGrab && watched == FGrab->window()) RequestEnd(TEnd::Cancel);
        return false;
    case QEvent::Hide:
        if (FGrab && watched == FGrab) RequestEnd(TEnd::Cancel);
        return false;
    case QEvent::ApplicationStateChange:
        if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() !=
            Qt::ApplicationActive)
            RequestEnd(TEnd::Cancel);
        return false;
    default:
        return false;
    }
}

void TDragManager::OnMouse(const QMouseEvent* event) {
    // Once an end has been requested, later mouse events are dropped until the pump finishes it.
    if (FEnd != TEnd::None) return;
    // The grab was lost, either because another widget grabbed the mouse or because the grab
    // widget was deleted, so the drag cannot continue.
    if (FGrabbed && (!FGrab || QWidget::mouseGrabber() != FGrab)) {
        RequestEnd(TEnd::Cancel);
        return;
    }
    const QEvent::Type type = event->type();
    const QPoint global = event->globalPosition().toPoint();
    // A press or release away from the last position moved the cursor as well.
    if (type == QEvent::MouseMove || type == QEvent::NonClientAreaMouseMove || global != FCursor) {
        FCursor = global;
        FMovePending = true;
    }
    const bool release =
        type == QEvent::MouseButtonRelease || type == QEvent::NonClientAreaMouseButtonRelease;
    // Only a left or right release drops; releasing the middle button leaves the drag running.
    if (release && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
        FEnd = TEnd::Release;
    Pump();
}

void TDragManager::RequestEnd(TEnd end) {
    // The first request wins: a cancel arriving after a release keeps the release.
    if (FEnd == TEnd::None) FEnd = end;
    Pump();
}

void TDragManager::Pump() {
    // Events that arrive while a handler runs (one that lets pending events run) only
    // leave their mark; the outer step handles them in order when the handler returns.
    if (FPumping) return;
    FPumping = true;
    bool ended = false;
    QPointer<QObject> source;
    QPointer<QObject> target;
    // Moves are handled before the end, so a release at a new point first moves the drag there and
    // then drops. A destroyed source stops the drag without any end-drag call.
    while (FDragging) {
        if (!FSource) {
            Stop();  // nobody left to tell
        } else if (FMovePending) {
            FMovePending = false;
            Move(FCursor);
        } else if (FEnd != TEnd::None) {
            ended = true;
            // Taken before Finish, because Stop clears FSource.
            source = FSource;
            target = Finish(FEnd == TEnd::Release);
        } else {
            break;
        }
    }
    FPumping = false;
    // EndDrag runs after FPumping is cleared and the drag is fully stopped, so its handler may
    // begin a new drag.
    if (!ended || !source) return;
    const auto it = FHandlers.find(source);
    if (it == FHandlers.end() || !it->second.EndDrag) return;
    const auto endDrag = it->second.EndDrag;
    endDrag(source, target);
}

void TDragManager::Move(QPoint global) {
    if (!FActive) {
        const QPoint d = global - FPress;
        // Either axis reaching the threshold activates the drag. With threshold 5 and a press at
        // (100,100), a move to (104,103) stays inactive, while (105,100) activates.
        if (std::abs(d.x()) < FThreshold && std::abs(d.y()) < FThreshold) return;
        FActive = true;
    }
    const QPointer<QObject> now = ControlAtGlobal(global);
    bool accepted = false;
    if (now != FOver) {
        const QPointer<QObject> old = FOver;
        // Cleared before the leave, so a step run from inside a handler sees no current target.
        FOver = nullptr;
        if (old) Over(old, TDragState::dsDragLeave);
        if (now && FSource) {
            FOver = now;
            Over(now, TDragState::dsDragEnter);
            // Checked again because the enter handler may destroy the target or the source.
            if (now && FSource) accepted = Over(now, TDragState::dsDragMove);
        }
    } else if (now) {
        accepted = Over(now, TDragState::dsDragMove);
    }
    if (!FSource) return;
    // An acceptance counts only while the target is still alive.
    FOverAccepted = accepted && !FOver.isNull();
    ShowCursor();
}

QObject* TDragManager::Finish(bool drop) {
    QPointer<QObject> target;
    if (FActive && FOver) {
        const QPointer<QObject> over = FOver;
        // The leave is sent on a cancel too; its answer decides whether a release drops.
        const bool accepted = Over(over, TDragState::dsDragLeave);
        if (drop && accepted && over && FSource) {
            const auto it = FHandlers.find(over);
            if (it != FHandlers.end() && it->second.DragDrop) {
                const auto dragDrop = it->second.DragDrop;
                dragDrop(over, FSource);
            }
            // Returned as the target even when it has no DragDrop handler.
            target = over;
        }
    }
    Stop();
    return target;
}

void TDragManager::Stop() {
    FDragging = false;
    FActive = false;
    FOver = nullptr;
    FOverAccepted = false;
    FMovePending = false;
    FEnd = TEnd::None;
    FSource = nullptr;
    qApp->removeEventFilter(this);
    // Released only if this control still holds the grab, so a grab taken by another widget is
    // left alone.
    if (FGrabbed && FGrab && QWidget::mouseGrabber() == FGrab) FGrab->releaseMouse();
    FGrab = nullptr;
    FGrabbed = false;
    // One restore matches the single push made in ShowCursor, keeping Qt's override-cursor stack
    // balanced.
    if (FCursorSet) QApplication::restoreOverrideCursor();
    FCursorSet = false;
}

bool TDragManager::Over(QObject* control, TDragState state) {
    const auto it = FHandlers.find(control);
    // A control without an entry, or with an empty DragOver, refuses.
    if (it == FHandlers.end() || !it->second.DragOver) return false;
    const auto dragOver = it->second.DragOver;  // the handler may replace itself
    return dragOver(control, FSource, state);
}

void TDragManager::ShowCursor() {
    // Forbidden unless the control under the cursor accepted; otherwise the source's own cursor,
    // or the drag-move cursor when it has none.
    QCursor cursor(Qt::ForbiddenCursor);
    if (FOverAccepted) {
        const auto it = FCursors.find(FSource);
        cursor = it != FCursors.end() ? it->second : QCursor(Qt::DragMoveCursor);
    }
    if (FCursorSet) {
        // Replaces the top of the override stack rather than pushing, so a drag pushes exactly
        // once.
        QApplication::changeOverrideCursor(cursor);
    } else {
        QApplication::setOverrideCursor(cursor);
        FCursorSet = true;
    }
}
