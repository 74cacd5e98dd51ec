// What the board panel puts on the screen, read from what the window last flushed.
#include "WindowFixture.h"

#include "pieces/Colors.h"
#include "platform/QtCanvas.h"

#include <chrono>

namespace {

TColor ShownAt(TGWin& w, QPoint p) { return FromQColor(ShownPanel(w).pixelColor(p)); }

}  // namespace

TEST_F(WindowTest, ColourSetDuringAWholePanelRepaintShowsRightAfterIt) {
    // A hidden layer-2 compass stands turned: showing it makes the board unsolved.
    Win->Board().Compas2(2, 3).Rotate(0.785398);
    const QPoint margin{566, 300};  // inside the bevels, under no paint box
    const QPoint board{3 + 140, 3 + 290};  // on GS, clear of bars and needles
    struct Case {
        const char* Click;
        TColor Expected;
    };
    const Case cases[] = {
        {"check Два компаса", clBoardNormal},
        {"uncheck Два компаса", clIndicatorPen},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Click);
        QTest::mouseClick(Win->windowHandle(), Qt::LeftButton, {}, At(900, 268));
        EXPECT_EQ(Win->Panel1->Color(), k.Expected);
        EXPECT_EQ(ShownAt(*Win, margin), k.Expected);
        EXPECT_EQ(ShownAt(*Win, board), k.Expected);
        EXPECT_EQ(ShownPanel(*Win), Win->Panel1->Image());
        EXPECT_EQ(FromQColor(Shown(*Win).pixelColor(At(5, 5))), Win->WindowColor());
    }
}

// The panels' clock stands still unless the test moves it on, far from any real show.
class PacedScreenTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        FNow = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        TPaintPanel::SetFrameClock([this] { return FNow; });
    }
    void TearDown() override {
        TPaintPanel::SetFrameClock(nullptr);
        WindowTest::TearDown();
    }
    std::chrono::steady_clock::time_point FNow;
};

TEST_F(PacedScreenTest, InstantMovesReachTheScreenAtTheDisplaysPace) {
    const long repaints = Win->Panel1->RefreshCount();
    struct Move {
        int MsLater;  // since the move before
        bool ShownAtOnce;
    };
    // A frame is 8 ms: the first move shows, the next ones wait until a frame has passed.
    const Move moves[] = {{0, true}, {3, false}, {4, false}, {1, true}, {0, false}, {7, false}};
    int n = 0;
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message() << "move " << ++n);
        FNow += std::chrono::milliseconds(m.MsLater);
        const QImage before = ShownPanel(*Win);
        Win->TurnHandle(1, false, true);  // row 1, drawn over its earlier pictures
        ASSERT_NE(Win->Panel1->Image(), before);
        EXPECT_EQ(ShownPanel(*Win) == Win->Panel1->Image(), m.ShownAtOnce);
    }
    EXPECT_EQ(Win->Panel1->RefreshCount(), repaints);
    // What waits is shown before the next wait, and when events run.
    Delay(5);
    EXPECT_EQ(ShownPanel(*Win), Win->Panel1->Image());
    Win->TurnHandle(2, false, true);
    QApplication::processEvents();
    EXPECT_EQ(ShownPanel(*Win), Win->Panel1->Image());
}

namespace {

// Notes whether the screen showed the instant moves' last drawing when the board is
// next repainted.
class TNewGameWin : public TGWin {
public:
    bool InstantMoves = false;
    std::vector<bool> ShownAtBoardRepaints;  // one for each repaint after instant moves

    void FlushDrawingAtPace() override {
        InstantMoves = true;
        TGWin::FlushDrawingAtPace();
    }
    void RefreshBoard() override {
        if (InstantMoves) ShownAtBoardRepaints.push_back(ShownPanel(*this) == Panel1->Image());
        InstantMoves = false;
        TGWin::RefreshBoard();
    }
};

class NewGameScreenTest : public PacedScreenTest {
protected:
    std::unique_ptr<TGWin> MakeWindow() override { return std::make_unique<TNewGameWin>(); }
};

}  // namespace

TEST_F(NewGameScreenTest, LastInstantMoveIsOnTheScreenBeforeTheCleanBoard) {
    // The clock stands still, so no instant move but the first is shown at its own pace.
    auto& w = static_cast<TNewGameWin&>(*Win);
    w.NewGameButtonClick();
    EXPECT_EQ(w.ShownAtBoardRepaints, std::vector<bool>{true});
}
