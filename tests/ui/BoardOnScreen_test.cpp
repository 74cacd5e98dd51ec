// What the board panel puts on the screen, read from what the window last flushed.
#include "WindowFixture.h"

#include "pieces/Colors.h"
#include "platform/QtCanvas.h"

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

TEST_F(WindowTest, InstantMoveIsOnTheScreenBeforeAnyRepaint) {
    const long repaints = Win->Panel1->RefreshCount();
    const QImage before = ShownPanel(*Win);
    Win->TurnHandle(1, false, true);  // row 1, drawn over its earlier pictures
    EXPECT_EQ(Win->Panel1->RefreshCount(), repaints);
    const QImage shown = ShownPanel(*Win);
    EXPECT_NE(shown, before);
    EXPECT_EQ(shown, Win->Panel1->Image());
}
