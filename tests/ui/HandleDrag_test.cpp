// Handle presses and drags driven by real mouse events through the window.
#include "WindowFixture.h"

#include "pieces/Colors.h"

#include <numbers>

namespace {

constexpr double Eighth = std::numbers::pi / 4;

}  // namespace

// The fall-back rules: handle 1 turns every compass of row 1 by +1, in both layers.
class HandleDragTest : public WindowTest {
protected:
    void Press(Qt::MouseButton button, QPoint p) { QTest::mousePress(Win->windowHandle(), button, {}, At(p.x(), p.y())); }
    void Move(QPoint p) { QTest::mouseMove(Win->windowHandle(), At(p.x(), p.y())); }
    void Release(Qt::MouseButton button, QPoint p) {
        QTest::mouseRelease(Win->windowHandle(), button, {}, At(p.x(), p.y()));
    }
    double Row1Angle() const { return Win->Board().Compas1(1, 2).GetAngle(); }

    const QPoint Handle1{80, 190};
};

TEST_F(HandleDragTest, RightPressDraggedOverTheCellsEndsAtTheSnappedTravel) {
    Press(Qt::RightButton, Handle1);
    EXPECT_NEAR(Row1Angle(), Eighth, 1e-9);
    EXPECT_EQ(Win->Handle(1)->BrushColor(), clHandleBrushRight);
    Move({100, 190});
    Move({200, 300});  // over the board's cells: 10 eighths so far
    EXPECT_NEAR(Win->Board().DragPixels, 120, 1e-6);
    Move({93, 250});   // 13 pixels from the press
    Release(Qt::RightButton, {93, 250});
    // The press's eighth and one more from the drag.
    EXPECT_NEAR(Row1Angle(), 2 * Eighth, 1e-9);
    EXPECT_EQ(Win->Board().Compas1(2, 2).GetAngle(), 0.0);
    EXPECT_EQ(Win->Board().FDragStartX, NoDrag);
    EXPECT_EQ(Win->Handle(1)->PenColor(), clHandlePen);
    EXPECT_EQ(Win->Handle(1)->BrushColor(), clHandleBrush);
}

TEST_F(HandleDragTest, LeftPressDraggedTwelvePixelsRightIsUndone) {
    Press(Qt::LeftButton, Handle1);
    EXPECT_NEAR(Row1Angle(), -Eighth, 1e-9);
    Move({86, 190});
    Move({92, 190});
    Release(Qt::LeftButton, {92, 190});
    EXPECT_EQ(Row1Angle(), 0.0);
}

TEST_F(HandleDragTest, MiddleReleaseDoesNotEndTheDragButEscDoes) {
    Press(Qt::MiddleButton, Handle1);
    Move({104, 190});  // two eighths
    Release(Qt::MiddleButton, {104, 190});
    EXPECT_NE(Win->Board().FDragStartX, NoDrag);
    Move({128, 190});  // four eighths
    QTest::keyClick(Win->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(Win->Board().FDragStartX, NoDrag);
    EXPECT_NEAR(Row1Angle(), 3 * Eighth, 1e-9);
}

TEST_F(HandleDragTest, NoWhirlOrOtherHandlerRunsDuringADrag) {
    Press(Qt::LeftButton, Handle1);
    Waits.clear();
    Move({300, 300});
    QTest::mousePress(Win->windowHandle(), Qt::RightButton, {}, At(300, 300));  // on a cell
    EXPECT_TRUE(Waits.empty());
    Release(Qt::LeftButton, {80, 190});
    EXPECT_TRUE(Waits.empty());
    EXPECT_EQ(Win->Board().FDragStartX, NoDrag);
    // Leaves no button held for the tests that run after this one in the same process.
    QTest::mouseRelease(Win->windowHandle(), Qt::RightButton, {}, At(80, 190));
}

TEST_F(HandleDragTest, SpaceOnResetDuringADragStillEndsOnWholeEighths) {
    Win->cxButton2->setFocus();
    ASSERT_TRUE(Win->cxButton2->hasFocus());
    Press(Qt::LeftButton, Handle1);
    Move({86, 190});  // half an eighth
    QTest::keyClick(Win->windowHandle(), Qt::Key_Space);
    EXPECT_EQ(Row1Angle(), 0.0);
    Move({98, 190});  // one eighth past the reset
    Release(Qt::LeftButton, {98, 190});
    EXPECT_NEAR(Row1Angle(), Eighth, 1e-9);
}
