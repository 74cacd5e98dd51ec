// Drag and drop between the program's own controls: widgets and the light paint boxes
// of the board panel alike. Not QDrag: that one is between applications and runs its
// own event loop.
#pragma once

#include <QCursor>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <unordered_map>

class QMouseEvent;
class QWidget;

enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// What one control does with drags. An empty DragOver refuses every drag.
struct TDragHandlers {
    // Sender is the control under the cursor, source the dragged control.
    std::function<bool(QObject* sender, QObject* source, TDragState state)> DragOver;
    std::function<void(QObject* sender, QObject* source)> DragDrop;
    // To the dragged control, always last; target is the control dropped on, or null.
    std::function<void(QObject* sender, QObject* target)> EndDrag;
};

// A widget that holds lighter controls of its own (the board panel's paint boxes)
// answers which of them lies at a point of its own; itself when none does. It is also
// asked for points on its child widgets: answering itself there lets the child win.
class TControlHost {
public:
    virtual ~TControlHost() = default;
    virtual QObject* ControlAt(QPoint local) = 0;
};

class TDragManager : public QObject {
    Q_OBJECT
public:
    static TDragManager& Instance();

    void SetHandlers(QObject* control, TDragHandlers handlers);
    void SetDragCursor(QObject* control, Qt::CursorShape shape);
    void SetDragCursor(QObject* control, const QCursor& cursor);

    // Begins a drag of source, not at once: it becomes active at the first cursor move
    // that reaches threshold pixels horizontally or vertically from pressGlobal.
    // From now to the end-drag the mouse belongs to the drag.
    void BeginDrag(QObject* source, QPoint pressGlobal, int threshold);

    bool Dragging() const;   // begun and not yet ended
    bool Active() const;     // past the threshold
    QPoint CursorPos() const;  // the last screen position the drag saw

    // The control under a screen point: the uppermost widget of the program, or the
    // light control that its host reports there; null outside the program's windows.
    static QObject* ControlAtGlobal(QPoint global);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TEnd { None, Release, Cancel };

    TDragManager() = default;
    void Track(QObject* control);
    void OnMouse(const QMouseEvent* event);
    void RequestEnd(TEnd end);
    void Pump();
    void Move(QPoint global);
    QObject* Finish(bool drop);  // the control dropped on, or null
    void Stop();
    bool Over(QObject* control, TDragState state);
    void ShowCursor();

    std::unordered_map<QObject*, TDragHandlers> FHandlers;
    std::unordered_map<QObject*, QCursor> FCursors;
    QPointer<QObject> FSource;
    QPointer<QObject> FOver;  // the control that last had enter or move
    QPointer<QWidget> FGrab;
    QPoint FPress;
    QPoint FCursor;
    int FThreshold = 0;
    bool FDragging = false;
    bool FActive = false;
    bool FOverAccepted = false;
    bool FGrabbed = false;
    bool FCursorSet = false;
    bool FPumping = false;      // a step of the drag is running its handlers
    bool FMovePending = false;  // FCursor moved since the last step
    TEnd FEnd = TEnd::None;
};
