// The drag manager driven by real mouse and key events through an offscreen window.
#include "platform/DragManager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using TLog = std::vector<std::string>;

// A plain control that counts what its own mouse handlers get.
class TProbe : public QWidget {
public:
    using QWidget::QWidget;
    // Counts what reaches this widget's own handlers, so tests can show that a drag swallows mouse
    // events.
    int Presses = 0, Releases = 0, Moves = 0, DoubleClicks = 0, Menus = 0;
    // Runs after the press is counted. The source widget uses it to start the drag.
    std::function<void(QMouseEvent*)> OnPress;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        ++Presses;
        if (OnPress) OnPress(e);
    }
    void mouseReleaseEvent(QMouseEvent*) override { ++Releases; }
    void mouseMoveEvent(QMouseEvent*) override { ++Moves; }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++DoubleClicks; }
    void contextMenuEvent(QContextMenuEvent*) override { ++Menus; }
};

// A panel with two light boxes of its own, like the board panel's paint boxes.
class TBoxHost : public TProbe, public TControlHost {
public:
    // The object names are what the log records for each box.
    explicit TBoxHost(QWidget* parent) : TProbe(parent) {
        P->setObjectName("P");
        Q->setObjectName("Q");
    }
    // P and Q are plain QObjects with no geometry. Only ControlAt maps points to them.
    QObject* P = new QObject(this);
    QObject* Q = new QObject(this);
    const QRect BoxP{10, 10, 100, 100};
    const QRect BoxQ{130, 10, 100, 100};

    // Takes a point in host coordinates. It returns box P, then box Q, and otherwise the host
    // itself.
    QObject* ControlAt(QPoint local) override {
        if (BoxP.contains(local)) return P;
        if (BoxQ.contains(local)) return Q;
        return this;
    }
};

// Offscreen has no pointer grab and says so at every grab; that is no news here.
QtMessageHandler PreviousHandler = nullptr;
// Drops only the grab warning and passes every other message to the handler that was installed
// before it. TearDown restores that handler.
void QuietAboutGrabs(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains("does not support grabbing the mouse")) return;
    if (PreviousHandler) PreviousHandler(type, context, text);
}

// Gives the log suffix for each drag state, or "?" for any value outside the three.
const char* StateName(TDragState s) {
    switch (s) {
    case TDragState::dsDragEnter: return "enter";
    case TDragState::dsDragMove: return "move";
    case TDragState::dsDragLeave: return "leave";
    }
    return "?";
}

class DragManagerTest : public ::testing::Test {
protected:
    // The manager is a process-wide singleton, so handlers and drag state carry across tests.
    // TearDown checks that no drag is left behind.
    TDragManager& Drag = TDragManager::Instance();
    // Declared before the probes because Make parents them to Window during member initialisation.
    // Window then owns and deletes every widget.
    QWidget Window;
    TProbe* Source = Make("S", {10, 10, 60, 60});
    TProbe* A = Make("A", {100, 10, 80, 80});
    TProbe* B = Make("B", {200, 10, 80, 80});
    TProbe* R = Make("R", {300, 10, 80, 80});
    TBoxHost* Host = new TBoxHost(&Window);
    // C is a real child widget, so it is found as a widget rather than through the host's
    // ControlAt.
    TProbe* C = new TProbe(Host);  // a plain child widget of the host, beside its boxes
    TLog Log;
    // Read by Source's press hook at press time. A test can set it before pressing.
    int Threshold = 0;

    TProbe* Make(const char* name, QRect geometry) {
        auto* w = new TProbe(&Window);
        w->setObjectName(name);
        w->setGeometry(geometry);
        return w;
    }

    void SetUp() override {
        PreviousHandler = qInstallMessageHandler(QuietAboutGrabs);
        Window.setGeometry(100, 100, 420, 300);
        Host->setObjectName("H");
        Host->setGeometry(10, 120, 300, 150);
        C->setObjectName("C");
        C->setGeometry(250, 20, 40, 40);
        // Every listed control accepts drags. R is registered below as refusing.
        for (QObject* o : std::initializer_list<QObject*>{Source, A, B, Host, Host->P, Host->Q, C})
            Listen(o, true);
        Listen(R, false);
        // Source accepts drags over itself, which is why a drag that becomes active on Source logs
        // "S:enter". Its end handler logs the drop target, or "null" when nothing took the drop.
        Drag.SetHandlers(Source, {
            [this](QObject* sender, QObject*, TDragState s) { return Note(sender, s, true); },
            [this](QObject* sender, QObject*) { Log.push_back(Name(sender) + ":drop"); },
            [this](QObject*, QObject* target) {
                Log.push_back("src:end(" + (target ? Name(target) : std::string("null")) + ")");
            },
        });
        Source->OnPress = [this](QMouseEvent* e) {
            // Starts a drag for any button, from the global press position, with the current
            // Threshold.
            Drag.BeginDrag(Source, e->globalPosition().toPoint(), Threshold);
        };
        Window.show();
        // Key and mouse events need the window active, so later sends do not go astray.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    }

    void TearDown() override {
        EXPECT_FALSE(Drag.Dragging());
        // Escape cancels a leftover drag, so the singleton starts the next test idle.
        if (Drag.Dragging()) QTest::keyClick(Win(), Qt::Key_Escape);  // spare the next test
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        qInstallMessageHandler(PreviousHandler);
    }

    static std::string Name(QObject* o) { return o->objectName().toStdString(); }

    // Logs "name:state". The return value tells the manager whether the control accepts the drag.
    bool Note(QObject* sender, TDragState s, bool accept) {
        Log.push_back(Name(sender) + ":" + StateName(s));
        return accept;
    }

    // Targets get an over-handler and a drop-handler. The empty third entry leaves them without an
    // end callback; only Source has one.
    void Listen(QObject* control, bool accept) {
        Drag.SetHandlers(control, {
            [this, accept](QObject* sender, QObject*, TDragState s) {
                return Note(sender, s, accept);
            },
            [this](QObject* sender, QObject*) { Log.push_back(Name(sender) + ":drop"); },
            {},
        });
    }

    // Points in window coordinates.
    QPoint At(QWidget* w, QPoint offset = {}) const {
        // Takes the widget's centre plus offset and maps it to Window coordinates, the coordinates
        // QTest sends to the window handle.
        return w->mapTo(&Window, w->rect().center() + offset);
    }
    QPoint AtBox(QRect boxInHost) const { return Host->mapTo(&Window, boxInHost.center()); }
    // Lies below A and B (y 10 to 90) and above the host (y 120), on Window itself, which has no
    // handlers.
    QPoint Background() const { return {200, 105}; }
    // A negative x puts the point left of the window. Each n moves it 10 px further, so successive
    // calls give distinct moves.
    QPoint Outside(int n = 0) const { return {-30 - 10 * n, 20}; }  // left of the window

    QWindow* Win() { return Window.windowHandle(); }
    void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(Win(), b, {}, p); }
    void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseRelease(Win(), b, {}, p);
    }
    void MoveTo(QPoint p) { QTest::mouseMove(Win(), p); }

    // Reports ArrowCursor when no override cursor is set.
    static Qt::CursorShape Cursor() {
        const QCursor* c = QApplication::overrideCursor();
        return c ? c->shape() : Qt::ArrowCursor;
    }
};

// Before any movement the drag is pending: it is Dragging but not Active. Releasing then only
// calls the end handler, with a null target.
TEST_F(DragManagerTest, PressAndReleaseWithoutMovingOnlyEnds) {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(button);
        Log.clear();
        Press(At(Source), button);
        EXPECT_TRUE(Drag.Dragging());
        EXPECT_FALSE(Drag.Active());
        Release(At(Source), button);
        EXPECT_EQ(Log, TLog{"src:end(null)"});
        EXPECT_FALSE(Drag.Dragging());
    }
}

// Rows show that activation needs a move of at least the threshold on either axis: 4 px on both
// axes stays pending at threshold 5, while 5 px on one axis activates. Threshold 0 activates on a
// 1 px move.
TEST_F(DragManagerTest, BecomesActiveAtTheThresholdOnEitherAxis) {
    struct Row {
        int threshold, dx, dy;
        bool active;
    };
    const Row rows[] = {
        {5, 4, 4, false}, {5, -4, -4, false}, {5, 5, 0, true},
        {5, 0, -5, true}, {5, -6, 2, true},   {0, 1, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "threshold " << row.threshold << " by (" << row.dx
                                        << ", " << row.dy << ")");
        Log.clear();
        Threshold = row.threshold;
        const QPoint to = At(Source, {row.dx, row.dy});
        Press(At(Source));
        MoveTo(to);
        EXPECT_EQ(Drag.Active(), row.active);
        // The cursor position is tracked even while the drag is still pending.
        EXPECT_EQ(Drag.CursorPos(), Window.mapToGlobal(to));
        Release(to);
        const TLog expected = row.active
            ? TLog{"S:enter", "S:move", "S:leave", "S:drop", "src:end(S)"}
            : TLog{"src:end(null)"};
        EXPECT_EQ(Log, expected);
    }
}

// Moves under the threshold produce no calls. The first move past it activates the drag directly
// over A.
TEST_F(DragManagerTest, ThresholdNotReachedThenReachedLater) {
    Threshold = 5;
    Press(At(Source));
    MoveTo(At(Source, {4, 0}));
    MoveTo(At(Source, {-4, 4}));
    EXPECT_TRUE(Log.empty());
    MoveTo(At(A));
    Release(At(A));
    EXPECT_EQ(Log, (TLog{"A:enter", "A:move", "A:leave", "A:drop", "src:end(A)"}));
}

// Each leave comes before the next enter. Background has no handlers, and R refuses, so the
// release ends with a null target.
TEST_F(DragManagerTest, CrossingControlsLeavesTheOldBeforeEnteringTheNew) {
    Press(At(Source));
    MoveTo(At(A));
    MoveTo(At(A, {5, 3}));
    MoveTo(Background());  // the window itself: no handlers, no calls
    MoveTo(At(B));
    MoveTo(At(R));
    Release(At(R));
    EXPECT_EQ(Log, (TLog{"A:enter", "A:move", "A:move", "A:leave", "B:enter", "B:move",
                         "B:leave", "R:enter", "R:move", "R:leave", "src:end(null)"}));
}

// The host's boxes, the host between them and its child widget C are each separate targets.
// ControlAtGlobal resolves a box in global coordinates and returns null outside every window.
TEST_F(DragManagerTest, LightBoxesOfAHostAreTargetsLikeWidgets) {
    Press(At(Source));
    MoveTo(AtBox(Host->BoxP));
    MoveTo(AtBox(Host->BoxQ));
    MoveTo(Host->mapTo(&Window, QPoint(120, 130)));  // the host between its boxes
    MoveTo(At(C));
    MoveTo(AtBox(Host->BoxQ));
    Release(AtBox(Host->BoxQ));
    EXPECT_EQ(Log, (TLog{"P:enter", "P:move", "P:leave", "Q:enter", "Q:move", "Q:leave",
                         "H:enter", "H:move", "H:leave", "C:enter", "C:move", "C:leave",
                         "Q:enter", "Q:move", "Q:leave", "Q:drop", "src:end(Q)"}));
    EXPECT_EQ(TDragManager::ControlAtGlobal(Window.mapToGlobal(AtBox(Host->BoxP))), Host->P);
    EXPECT_EQ(TDragManager::ControlAtGlobal(Window.mapToGlobal(Outside())), nullptr);
}

// Left and right releases both drop on an accepting control. A refusing control or one with no
// handlers gets no drop, and the end handler sees null.
TEST_F(DragManagerTest, ReleaseDropsOnlyOnAnAcceptingControl) {
    struct Row {
        const char* name;
        Qt::MouseButton button;
        QPoint at;
        TLog expected;
    };
    const Row rows[] = {
        {"left over accepting", Qt::LeftButton, At(A),
         {"A:enter", "A:move", "A:leave", "A:drop", "src:end(A)"}},
        {"right over accepting", Qt::RightButton, At(A),
         {"A:enter", "A:move", "A:leave", "A:drop", "src:end(A)"}},
        {"left over refusing", Qt::LeftButton, At(R),
         {"R:enter", "R:move", "R:leave", "src:end(null)"}},
        {"left over no handlers", Qt::LeftButton, Background(), {"src:end(null)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Log.clear();
        Press(At(Source), row.button);
        MoveTo(row.at);
        Release(row.at, row.button);
        EXPECT_EQ(Log, row.expected);
        EXPECT_FALSE(Drag.Dragging());
    }
}

// Escape during an active drag sends leave without drop. During a pending drag it only ends it.
// Each release afterwards just pairs the earlier press.
TEST_F(DragManagerTest, EscEndsWithLeaveAndNoDrop) {
    Press(At(Source));
    MoveTo(At(A));
    QTest::keyClick(Win(), Qt::Key_Escape);
    EXPECT_EQ(Log, (TLog{"A:enter", "A:move", "A:leave", "src:end(null)"}));
    EXPECT_FALSE(Drag.Dragging());
    Release(At(A));

    Log.clear();
    Press(At(Source));
    QTest::keyClick(Win(), Qt::Key_Escape);
    EXPECT_EQ(Log, TLog{"src:end(null)"});
    Release(At(Source));
}

// The drag starts on a middle press but survives the middle release. Only the left release over B
// ends it with a drop.
TEST_F(DragManagerTest, MiddleReleaseDoesNotEndTheDrag) {
    Press(At(Source), Qt::MiddleButton);
    MoveTo(At(A));
    Release(At(A), Qt::MiddleButton);
    EXPECT_TRUE(Drag.Dragging());
    MoveTo(At(B));  // no button held: the grab keeps the moves coming
    Press(At(B));
    Release(At(B));
    EXPECT_EQ(Log, (TLog{"A:enter", "A:move", "A:leave", "B:enter", "B:move", "B:leave",
                         "B:drop", "src:end(B)"}));
}

// Moving outside sends one leave, and a second outside move adds nothing. Outside, the cursor is
// forbidden, and coming back over A enters it again.
TEST_F(DragManagerTest, LeavingTheWindowLeavesOnceAndComingBackEnters) {
    Press(At(Source));
    MoveTo(At(A));
    MoveTo(Outside(0));
    MoveTo(Outside(1));
    EXPECT_EQ(Cursor(), Qt::ForbiddenCursor);
    MoveTo(At(A));
    MoveTo(Outside(2));
    Release(Outside(2));
    EXPECT_EQ(Log, (TLog{"A:enter", "A:move", "A:leave", "A:enter", "A:move", "A:leave",
                         "src:end(null)"}));
    EXPECT_EQ(Drag.CursorPos(), Window.mapToGlobal(Outside(2)));
}

// During the drag, even mouse-tracking widgets get no moves, presses, releases, double-clicks or
// context menus. Only Source's starting press reaches a handler.
TEST_F(DragManagerTest, TheMouseBelongsToTheDragUntilItEnds) {
    A->setMouseTracking(true);
    B->setMouseTracking(true);
    Press(At(Source), Qt::RightButton);  // its context menu must not open either
    MoveTo(At(A));
    QTest::mouseDClick(Win(), Qt::MiddleButton, {}, At(A));
    MoveTo(At(A, {3, 3}));
    Release(At(A, {3, 3}), Qt::RightButton);
    EXPECT_EQ(Log.back(), "src:end(A)");
    for (TProbe* w : {Source, A}) {
        SCOPED_TRACE(Name(w));
        EXPECT_EQ(w->Presses, w == Source ? 1 : 0);
        EXPECT_EQ(w->Releases, 0);
        EXPECT_EQ(w->Moves, 0);
        EXPECT_EQ(w->DoubleClicks, 0);
        EXPECT_EQ(w->Menus, 0);
    }

    // Normal handling resumes: moves go to the control under the cursor, not to
    // the control that the drag began on.
    MoveTo(At(B));
    // Once the drag has ended, B gets its own move again.
    EXPECT_EQ(B->Moves, 1);
    EXPECT_EQ(Source->Moves, 0);
    QTest::mouseClick(Win(), Qt::LeftButton, {}, At(A));
    EXPECT_EQ(A->Presses, 1);
    EXPECT_EQ(A->Releases, 1);
}

// With no cursor set, accepting controls show DragMoveCursor. A cursor set for the source replaces
// it over accepting controls, boxes included. Refusing, handler-less and outside positions show
// ForbiddenCursor, and the override is gone after release.
TEST_F(DragManagerTest, CursorShowsTheSourcesDragCursorOnlyOverAcceptingControls) {
    Press(At(Source));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // not active yet
    MoveTo(At(A));
    EXPECT_EQ(Cursor(), Qt::DragMoveCursor);
    Release(At(A));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    Drag.SetDragCursor(Source, Qt::SizeHorCursor);
    const std::pair<QPoint, Qt::CursorShape> path[] = {
        {At(A), Qt::SizeHorCursor},     {At(R), Qt::ForbiddenCursor},
        {Background(), Qt::ForbiddenCursor}, {Outside(), Qt::ForbiddenCursor},
        {AtBox(Host->BoxP), Qt::SizeHorCursor},
    };
    Press(At(Source));
    for (const auto& [at, shape] : path) {
        MoveTo(at);
        EXPECT_EQ(Cursor(), shape) << at.x() << "," << at.y();
    }
    // Releases where the path ended, over box P, to finish the drag.
    Release(path[std::size(path) - 1].first);
}

// Each way of losing the capture ends the drag with a leave, no drop and a null target.
TEST_F(DragManagerTest, LosingTheMouseCaptureEndsWithLeaveAndNoDrop) {
    QWidget other;
    other.setGeometry(600, 100, 100, 100);
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"another window activated",
         [&] {
             other.show();
             other.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
         }},
        {"another widget takes the mouse",
         [&] {
             B->grabMouse();
             // The drag notices the lost grab only at this next mouse event.
             MoveTo(At(B));  // noticed at the next mouse event, which the drag still takes
             B->releaseMouse();
         }},
        {"the grabbing widget hidden",
         [&] {
             Source->hide();
             Source->show();
         }},
    };
    for (const auto& [name, loseCapture] : ways) {
        SCOPED_TRACE(name);
        Log.clear();
        Press(At(Source));
        MoveTo(At(A));
        loseCapture();
        EXPECT_EQ(Log, (TLog{"A:enter", "A:move", "A:leave", "src:end(null)"}));
        EXPECT_FALSE(Drag.Dragging());
        // Reactivates Window so the next case's events reach it.
        Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
        Release(At(A));
    }
}

// A release that arrives while A's handler runs nested events is held back. The log shows
// "A:move-done" before the leave and the drop.
TEST_F(DragManagerTest, EventsArrivingInsideAHandlerWaitForIt) {
    bool once = false;
    Drag.SetHandlers(A, {
        [&](QObject* sender, QObject*, TDragState s) {
            Note(sender, s, true);
            if (s == TDragState::dsDragMove && !once) {
                once = true;
                // The handler lets pending events run; a release is among them.
                const QPoint global = Window.mapToGlobal(At(A));
                QCoreApplication::postEvent(
                    Source, new QMouseEvent(QEvent::MouseButtonRelease, Source->mapFromGlobal(global),
                                            global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
                QCoreApplication::processEvents();
                Log.push_back("A:move-done");
            }
            return true;
        },
        [&](QObject* sender, QObject*) { Log.push_back(Name(sender) + ":drop"); },
        {},
    });
    Press(At(Source));
    MoveTo(At(A));
    EXPECT_EQ(Log, (TLog{"A:enter", "A:move", "A:move-done", "A:leave", "A:drop", "src:end(A)"}));
    Release(At(A));
}

// B deletes itself on its first call. Moves over where it stood send it nothing more, not even a
// leave, and A then becomes the target.
TEST_F(DragManagerTest, ATargetDestroyedByItsHandlerGetsNothingMore) {
    Drag.SetHandlers(B, {
        [&](QObject* sender, QObject*, TDragState s) {
            Note(sender, s, true);
            delete B;
            B = nullptr;
            return true;
        },
        {},
        {},
    });
    Press(At(Source));
    // Inside B's former geometry, which spans x 200 to 280 and y 10 to 90.
    MoveTo({240, 50});  // where B was
    MoveTo({245, 50});
    MoveTo(At(A));
    Release(At(A));
    EXPECT_EQ(Log, (TLog{"B:enter", "A:enter", "A:move", "A:leave", "A:drop", "src:end(A)"}));
}

// Deleting the source inside a target's handler ends the drag at once. No leave, drop or end call
// follows.
TEST_F(DragManagerTest, DestroyingTheSourceEndsTheDragQuietly) {
    Drag.SetHandlers(A, {
        [&](QObject* sender, QObject*, TDragState s) {
            Note(sender, s, true);
            if (s == TDragState::dsDragMove) {
                delete Source;
                Source = nullptr;
            }
            return true;
        },
        {},
        {},
    });
    Press(At(Source));
    MoveTo(At(A));
    EXPECT_FALSE(Drag.Dragging());
    Release(At(A));
    B->setMouseTracking(true);
    MoveTo(At(B));
    EXPECT_EQ(Log, (TLog{"A:enter", "A:move"}));
    // The mouse is released back to the widgets, so B's tracking sees the move.
    EXPECT_EQ(B->Moves, 1);  // the mouse is the widgets' again
}

}  // namespace
