// The level display and the option check boxes, pressed as a player would.
#include "WindowFixture.h"

#include "pieces/Colors.h"
#include "platform/QtCanvas.h"

#include <cmath>

TEST_F(WindowTest, LevelDisplayStepsByButtonAndModifiersAndEveryCaptionFollows) {
    struct Case {
        int Start;
        Qt::MouseButton Button;
        Qt::KeyboardModifiers Mods;
        int Expected;
    };
    // Left steps down by one, right or middle up by one; Shift, alone or with Control, makes the
    // step ten (3 up ten is 13), Alt leaves it one, and the level stays in 1..64, so 7 down ten
    // stops at 1 and 60 with Control stops at 64.
    const Case cases[] = {
        {1, Qt::LeftButton, {}, 1},
        {64, Qt::RightButton, {}, 64},
        {7, Qt::LeftButton, Qt::ShiftModifier, 1},
        {7, Qt::RightButton, Qt::ShiftModifier, 17},
        {60, Qt::RightButton, Qt::ControlModifier, 64},
        {3, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, 13},
        {30, Qt::MiddleButton, {}, 31},
        {30, Qt::LeftButton, Qt::AltModifier, 29},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "from " << k.Start << " to " << k.Expected);
        Win->SetLevel(k.Start);
        // Emptied before each click so the last check sees only waits that this click records; a
        // level step must record none.
        Waits.clear();
        QTest::mouseClick(Win->windowHandle(), k.Button, k.Mods, At(895, 110));
        EXPECT_EQ(Win->GetLevel(), k.Expected);
        EXPECT_EQ(Win->StaticText1->Caption(), QString::number(k.Expected));
        EXPECT_EQ(Win->Panel1->Caption(), QString::number(k.Expected));
        EXPECT_TRUE(Waits.empty());
    }
}

TEST_F(WindowTest, LevelChangeTurnsNothingAndKeepsTheColours) {
    // A turned compass, whose angle a level change must leave as it is.
    Win->Board().Compas1(2, 3).Rotate(0.785398);
    Win->RefreshBoard();
    QApplication::processEvents();
    const TColor panel = Win->Panel1->Color();
    QTest::mouseClick(Win->windowHandle(), Qt::RightButton, {}, At(895, 110));
    // The fixture starts at level 1, so one right click gives 2.
    EXPECT_EQ(Win->GetLevel(), 2);
    EXPECT_DOUBLE_EQ(Win->Board().Compas1(2, 3).GetAngle(), 0.785398);
    EXPECT_EQ(Win->Panel1->Color(), panel);
    // The colour kept is the board's normal one, so the check also pins the start state.
    EXPECT_EQ(panel, clBoardNormal);
}

TEST_F(WindowTest, UrovenCaptionsOverTheDisplayTakePressesAndDoNothing) {
    Win->SetLevel(5);
    // A point above the display, so a right click that reached it would have given 6.
    QTest::mouseClick(Win->windowHandle(), Qt::RightButton, {}, At(900, 30));
    EXPECT_EQ(Win->GetLevel(), 5);
}

TEST_F(WindowTest, OffsetClearsExactlyWhenAutoReangleEndsUnchecked) {
    struct Case {
        const char* Click;
        bool OnAuto;  // the click lands on "Авторазворот", else on "Взбрыки ;)"
        bool AutoBefore;
        bool ExtraBefore;
        bool Cleared;
    };
    // Cleared holds exactly when Авторазворот is off after the click: unchecking it, or toggling
    // Взбрыки ;) either way while it stays off.
    const Case cases[] = {
        {"check Авторазворот", true, false, false, false},
        {"uncheck Авторазворот", true, true, false, true},
        {"check Взбрыки while Авторазворот is off", false, false, false, true},
        {"uncheck Взбрыки while Авторазворот is off", false, false, true, true},
        {"check Взбрыки while Авторазворот is on", false, true, false, false},
        {"uncheck Взбрыки while Авторазворот is on", false, true, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Click);
        // Both boxes are set before the offset, so whatever setting them triggers cannot hide what
        // the click does.
        Win->chk1->setChecked(k.AutoBefore);
        Win->chkSD->setChecked(k.ExtraBefore);
        TurnOffset = 2.5;
        // Repaint count before the click; the board must repaint in exactly the rows that clear
        // the offset.
        const long repaints = Win->Panel1->RefreshCount();
        QTest::mouseClick(k.OnAuto ? Win->chk1 : Win->chkSD, Qt::LeftButton);
        EXPECT_EQ(TurnOffset, k.Cleared ? 0.0 : 2.5);
        EXPECT_EQ(Win->Panel1->RefreshCount() > repaints, k.Cleared);
    }
}

TEST_F(WindowTest, IndicatorsOptionRepaintsTheBoardWithOrWithoutBars) {
    // A point of the first bar of column 1, between the rows' bars and clear of needles.
    auto at = [this] { return FromQColor(Win->Panel1->Image().pixelColor(3 + 45, 3 + 290)); };
    EXPECT_EQ(at(), clIndicatorBrush);
    // Unchecking the option drops the bars, so the pixel shows what lies under them; the second
    // click draws them back.
    QTest::mouseClick(Win->chkAssistBars, Qt::LeftButton);
    EXPECT_EQ(at(), clIndicatorPen);  // the solved panel's own colour
    QTest::mouseClick(Win->chkAssistBars, Qt::LeftButton);
    EXPECT_EQ(at(), clIndicatorBrush);
}

TEST_F(WindowTest, ResetBringsEveryCompassBackAndKeepsTheOffset) {
    Win->Board().Compas1(1, 1).Rotate(1.0);
    Win->Board().Compas2(4, 4).Rotate(-2.0);  // hidden, reset too
    TurnOffset = 0.5;
    QTest::mouseClick(Win->cxButton2, Qt::LeftButton);
    EXPECT_EQ(Win->Board().Compas1(1, 1).GetAngle(), 0.0);
    EXPECT_EQ(Win->Board().Compas2(4, 4).GetAngle(), 0.0);
    // Reset touches angles only; the offset stays at the value set above.
    EXPECT_EQ(TurnOffset, 0.5);
    EXPECT_EQ(Win->Panel1->Color(), clIndicatorPen);
    EXPECT_TRUE(Waits.empty());  // no re-angle without Авторазворот
}

TEST_F(WindowTest, ReangleButtonTurnsTheDrawingsInThirtyTwoSteps) {
    Waits.clear();
    QTest::mouseClick(Win->cxButton1, Qt::LeftButton);
    // One press records 32 waits of 12 each, one per step of the turn.
    EXPECT_EQ(Waits, std::vector<int>(32, 12));
    // The offset counted in eighths of a turn: a quarter turn gives 2, and it must come out whole
    // and not 0, so the drawings really moved.
    const double eighths = TurnOffset / (3.14159265358979323846 / 4);
    EXPECT_NEAR(eighths, std::round(eighths), 1e-9);
    EXPECT_NE(std::round(eighths), 0.0);
}
