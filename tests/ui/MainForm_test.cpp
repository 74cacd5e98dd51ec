// The main window's start-up, layout, paint boxes and presses.
#include "WindowFixture.h"

#include "pieces/Colors.h"
#include "platform/QtCanvas.h"

#include "game/Common.h"
#include "game/Placement.h"

#include <QMenuBar>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

// Euclidean distance between two points.
double Distance(TDPoint a, TDPoint b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// The colour of the board image at a point of the panel.
TColor PanelPixel(TGWin& w, int x, int y) { return FromQColor(w.Panel1->Image().pixelColor(x, y)); }

}  // namespace

// Start state: level 1 in both displays, no drag, only the assist bars option checked, every
// layer-1 compass at angle 0 and visible, and every layer-2 compass hidden.
TEST_F(WindowTest, StartsSolvedAtLevelOneWithLayerTwoHidden) {
    EXPECT_EQ(Win->GetLevel(), 1);
    EXPECT_EQ(Win->StaticText1->Caption(), "1");
    EXPECT_EQ(Win->Panel1->Caption(), "1");
    EXPECT_EQ(Win->Board().FDragStartX, NoDrag);
    EXPECT_EQ(Win->Panel1->Color(), clIndicatorPen);
    EXPECT_EQ(Win->WindowColor(), clIndicatorBrush);
    EXPECT_TRUE(Win->chkAssistBars->isChecked());
    EXPECT_FALSE(Win->chkDoubleCompases->isChecked() || Win->chk1->isChecked() || Win->chkSD->isChecked());
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) {
            EXPECT_EQ(Win->Board().Compas1(r, c).GetAngle(), 0);
            EXPECT_TRUE(Win->Board().Compas1(r, c).Visible());
            EXPECT_FALSE(Win->Board().Compas2(r, c).Visible());
        }
    EXPECT_EQ(Win->windowTitle(), QStringLiteral("Vortilane  #  Vortilane"));
    EXPECT_EQ(Win->FormSurface->size(), QSize(1004, 795));
}

// Tag t belongs to row (t - 1) / 4 + 1 and column (t - 1) % 4 + 1. Tag 6, for example, is cell (2,
// 2).
TEST_F(WindowTest, CellsAreCollectedByTag) {
    for (int t = 1; t <= 16; ++t) {
        TPaintBox* cell = Win->Cell((t - 1) / 4 + 1, (t - 1) % 4 + 1);
        EXPECT_EQ(cell->Tag(), t);
    }
    // Cells are either 159 or 160 pixels on a side, as these two rectangles show.
    EXPECT_EQ(Win->Cell(2, 2)->Rect(), QRect(136, 136, 159, 159));
    EXPECT_EQ(Win->Cell(4, 3)->Rect(), QRect(270, 404, 160, 160));
}

TEST_F(WindowTest, CompassesSitWhereTheCellSizeSaysWithTheirScales) {
    struct Case {
        int Row, Column;
        TDPoint Centre1;
        double Scale1;
        TDPoint Centre2;
        double Scale2;
    };
    const Case cases[] = {
        {1, 1, {84, 83}, 131.2, {77, 78}, 105.6},     // 160 x 160
        {1, 2, {84, 83}, 131.2, {76, 78}, 105.6},     // 159 x 160
        {2, 1, {84, 83}, 130.38, {77, 78}, 104.94},   // 160 x 159
        {2, 2, {84, 83}, 130.38, {76, 78}, 104.94},   // 159 x 159
        {4, 4, {84, 83}, 131.2, {77, 78}, 105.6},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "row " << k.Row << ", column " << k.Column);
        // Element 0 of Points() is taken as the compass's centre.
        const auto& p1 = Win->Board().Compas1(k.Row, k.Column).Points();
        const auto& p2 = Win->Board().Compas2(k.Row, k.Column).Points();
        EXPECT_DOUBLE_EQ(p1[0].X, k.Centre1.X);
        EXPECT_DOUBLE_EQ(p1[0].Y, k.Centre1.Y);
        EXPECT_NEAR(Distance(p1[1], p1[4]), k.Scale1, 1e-9);
        EXPECT_DOUBLE_EQ(p2[0].X, k.Centre2.X);
        EXPECT_DOUBLE_EQ(p2[0].Y, k.Centre2.Y);
        EXPECT_NEAR(Distance(p2[1], p2[4]), k.Scale2, 1e-9);
    }
}

TEST_F(WindowTest, BoardImageShowsEveryCompassPointingUp) {
    // Cell (3, 2) lies at (136, 270) of the panel; its compass centre at (84, 83) of the cell.
    const int cx = 136 + 84, cy = 270 + 83;
    TCompas& compas = Win->Board().Compas1(3, 2);
    // Each needle is sampled 30 pixels from the centre and 3 pixels either side of its axis, so
    // both coloured halves are checked.
    EXPECT_EQ(PanelPixel(*Win, cx + 3, cy - 30), compas.NorthColorA());  // north needle, east half
    EXPECT_EQ(PanelPixel(*Win, cx - 3, cy - 30), compas.NorthColorB());  // north needle, west half
    EXPECT_EQ(PanelPixel(*Win, cx + 3, cy + 30), compas.SouthColorA());
    EXPECT_EQ(PanelPixel(*Win, cx - 3, cy + 30), compas.SouthColorB());
    // Between the bars lies the solved board's colour; GS starts at (3, 3) of the panel and
    // the first bar of column 1 spans x 37..52 of GS.
    EXPECT_EQ(PanelPixel(*Win, 3 + 140, 3 + 290), clIndicatorPen);
    EXPECT_EQ(PanelPixel(*Win, 3 + 45, 3 + 290), clIndicatorBrush);
}

TEST_F(WindowTest, DoubleCompassesShowsAndHidesLayerTwoWithARepaint) {
    // Layer 2 of cell (1, 1) centres at (77, 78) of the cell, drawn over layer 1.
    const int x = 1 + 77 + 2, y = 1 + 78 - 20;
    TCompas& small = Win->Board().Compas2(1, 1);
    const TColor before = PanelPixel(*Win, x, y);
    // The panel's refresh count before the click proves that the click caused a repaint.
    const long repaints = Win->Panel1->RefreshCount();

    QTest::mouseClick(Win->chkDoubleCompases, Qt::LeftButton);
    EXPECT_TRUE(Win->chkDoubleCompases->isChecked());
    EXPECT_GT(Win->Panel1->RefreshCount(), repaints);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) EXPECT_TRUE(Win->Board().Compas2(r, c).Visible());
    EXPECT_EQ(PanelPixel(*Win, x, y), small.NorthColorA());

    QTest::mouseClick(Win->chkDoubleCompases, Qt::LeftButton);
    EXPECT_FALSE(Win->Board().Compas2(1, 1).Visible());
    // Once layer 2 is hidden, the same pixel returns to its colour from before layer 2 was shown.
    EXPECT_EQ(PanelPixel(*Win, x, y), before);
}

namespace {

// What a press set off, told apart by the waits it spent and the state it changed.
enum class Ran { Nothing, Whirl, Move, NewGame, Reset, Reangle, Toggle, LevelStep, Exit, Unknown };

// Indexes the names by the enum's value, so the array must keep the enum's order.
std::ostream& operator<<(std::ostream& out, Ran ran) {
    static const char* const names[] = {"nothing", "whirl", "move", "new game", "reset",
                                        "re-angle", "toggle", "level step", "exit", "waits of no handler"};
    return out << names[static_cast<int>(ran)];
}

}  // namespace

// Binds the window's actions to FModule, so the buttons and options act on a press.
class PressTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Win->BindActions(FModule);
    }

    // Prepare and Observe both index FChecked by this order.
    std::vector<TOptionBox*> Options() const {
        return {Win->chkDoubleCompases, Win->chk1, Win->chkAssistBars, Win->chkSD};
    }

    // Start state before each press: a turned compass, level 10, the options as at start.
    void Prepare() {
        // The window is shown again if the Exit case hid it.
        if (!Win->isVisible()) Win->show();
        // Clicks every option whose state differs from the start state, in which only the assist
        // bars option is checked.
        for (TOptionBox* box : Options())
            if (box->isChecked() != (box == Win->chkAssistBars)) box->click();
        Win->SetLevel(10);
        // A non-zero angle on compass (4, 4) lets Observe tell a reset apart by that angle
        // returning to 0.
        Win->Board().Compas1(4, 4).RotateTo(0.5);
        QApplication::processEvents();
        FChecked.clear();
        for (TOptionBox* box : Options()) FChecked.push_back(box->isChecked());
        Waits.clear();
    }

    // Tells handlers apart by the waits they record. A whirl leaves 72 waits of 5 ms, a move 12,
    // and a new game 7 * 12 + 18 + 3 * 18 = 156. A re-angle leaves 32 waits of 12 ms. Any other
    // set of waits is Unknown. With no waits, state is checked in this order: the reset angle,
    // then the options, then the level, then visibility.
    Ran Observe() const {
        const auto all = [this](int ms) {
            return std::all_of(Waits.begin(), Waits.end(), [ms](int w) { return w == ms; });
        };
        if (all(5) && Waits.size() == 4 * 18) return Ran::Whirl;
        if (all(5) && Waits.size() == 12) return Ran::Move;
        if (all(5) && Waits.size() == 7 * 12 + 18 + 3 * 18) return Ran::NewGame;
        if (all(12) && Waits.size() == 32) return Ran::Reangle;
        if (!Waits.empty()) return Ran::Unknown;
        if (Win->Board().Compas1(4, 4).GetAngle() == 0) return Ran::Reset;
        for (std::size_t i = 0; i < FChecked.size(); ++i)
            if (Options()[i]->isChecked() != FChecked[i]) return Ran::Toggle;
        if (Win->GetLevel() != 10) return Ran::LevelStep;
        if (!Win->isVisible()) return Ran::Exit;
        return Ran::Nothing;
    }

    // A member, so the module bound in SetUp lives for the whole test.
    Tcdm FModule;
    std::vector<bool> FChecked;
};

TEST_F(PressTest, OnlyTheUppermostControlsOwnHandlerRunsAndOnlyForItsButtons) {
    struct Case {
        const char* Where;
        QPoint Point;  // in the client area
        Ran Left;
        Ran Other;  // right or middle
    };
    const Case cases[] = {
        {"board cell", {300, 300}, Ran::Whirl, Ran::Whirl},
        {"bare window", {5, 5}, Ran::Whirl, Ran::Whirl},
        {"large frame around the board", {70, 400}, Ran::Whirl, Ran::Whirl},
        {"outer frame", {20, 400}, Ran::Whirl, Ran::Whirl},
        {"handle 1", {80, 190}, Ran::Move, Ran::Move},
        {"handle 14", {350, 720}, Ran::Move, Ran::Move},
        {"level display", {895, 110}, Ran::LevelStep, Ran::LevelStep},
        {"right-hand ellipse", {946, 700}, Ran::Nothing, Ran::Nothing},
        {"frame behind a check box", {826, 452}, Ran::Nothing, Ran::Nothing},
        {"caption Уровень", {880, 30}, Ran::Nothing, Ran::Nothing},
        {"board panel margin", {700, 400}, Ran::Nothing, Ran::Nothing},
        {"Новая игра", {896, 223}, Ran::NewGame, Ran::Nothing},
        {"Сброс", {850, 416}, Ran::Reset, Ran::Nothing},
        {"Разворот", {940, 501}, Ran::Reangle, Ran::Nothing},
        {"Выход", {949, 748}, Ran::Exit, Ran::Nothing},
        {"Два компаса, blank part", {955, 268}, Ran::Toggle, Ran::Nothing},
        {"Авторазворот, tick box", {835, 452}, Ran::Toggle, Ran::Nothing},
        {"Индикаторы, caption", {880, 576}, Ran::Toggle, Ran::Nothing},
        {"Взбрыки, blank part", {958, 610}, Ran::Toggle, Ran::Nothing},
    };
    // Each press is tried with no modifiers and with Shift, Ctrl and Alt all held.
    const Qt::KeyboardModifiers modifierSets[] = {
        Qt::NoModifier, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier};
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton,
                                       Qt::ForwardButton};
    for (const Case& k : cases)
        for (Qt::KeyboardModifiers mods : modifierSets)
            for (Qt::MouseButton button : buttons) {
                SCOPED_TRACE(testing::Message() << k.Where << ", button " << button << ", modifiers "
                                                << mods.toInt());
                Prepare();
                QTest::mouseClick(Win->windowHandle(), button, mods, At(k.Point.x(), k.Point.y()));
                QApplication::processEvents();
                const bool known = button == Qt::LeftButton || button == Qt::RightButton ||
                                   button == Qt::MiddleButton;
                // A back or forward button is expected to set off nothing anywhere.
                const Ran expected = !known ? Ran::Nothing : button == Qt::LeftButton ? k.Left : k.Other;
                EXPECT_EQ(Observe(), expected);
                // A middle release does not end a handle drag; Esc does.
                const bool dragging = Win->Board().FDragStartX != NoDrag;
                EXPECT_EQ(dragging, expected == Ran::Move && button == Qt::MiddleButton);
                // Esc ends the drag left by a middle press, so the next Prepare starts with no
                // drag.
                if (dragging) QTest::keyClick(Win->windowHandle(), Qt::Key_Escape);
            }
}

// A right press gives the active pen and the right brush, and the release restores both. A middle
// press gives the left brush.
TEST_F(WindowTest, HandlePressShowsPressedColoursByButton) {
    TShape* h = Win->Handle(6);
    QTest::mousePress(Win->windowHandle(), Qt::RightButton, {}, At(750, 320));
    EXPECT_EQ(h->PenColor(), clHandlePenActive);
    EXPECT_EQ(h->BrushColor(), clHandleBrushRight);
    QTest::mouseRelease(Win->windowHandle(), Qt::RightButton, {}, At(750, 320));
    EXPECT_EQ(h->PenColor(), clHandlePen);
    EXPECT_EQ(h->BrushColor(), clHandleBrush);

    QTest::mousePress(Win->windowHandle(), Qt::MiddleButton, {}, At(750, 320));
    EXPECT_EQ(h->BrushColor(), clHandleBrushLeft);
    QTest::mouseRelease(Win->windowHandle(), Qt::LeftButton, {}, At(750, 320));
}

TEST_F(WindowTest, MenuHasTheDesignsItems) {
    QStringList bar;
    for (QAction* a : Win->menuBar()->actions()) bar << a->text();
    // Only the first four items of the menu bar are compared.
    EXPECT_EQ(bar.mid(0, 4), (QStringList{"Файлы", "Настройки", "Инструменты", "Помощь"}));
    EXPECT_EQ(Win->N6->text(), "Игровое поле");
    EXPECT_EQ(Win->N7->text(), "Настройка редактора");
}

// Binding gives the exit controls and the editor items the module's captions. Triggering q1 hides
// the window.
TEST_F(WindowTest, ExitControlsTakeTheActionsCaptionAndCloseTheWindow) {
    Tcdm module;
    Win->BindActions(module);
    EXPECT_EQ(Win->btnFileExit2->text(), "Выход");
    EXPECT_EQ(Win->Exit1->text(), "Выход");
    EXPECT_EQ(Win->q1->text(), "Выход");
    EXPECT_EQ(Win->N5->text(), "Редактор правил");
    EXPECT_EQ(Win->Ghfdbkf1->text(), "Редактор правил");
    ASSERT_TRUE(Win->isVisible());
    Win->q1->trigger();
    EXPECT_FALSE(Win->isVisible());
}

TEST_F(WindowTest, PlacedFromTheOuterSizeFrameIncluded) {
    const QSize outer = Win->frameGeometry().size();
    ASSERT_NE(outer, Win->size());  // the offscreen windows have a frame
    EXPECT_EQ(Win->PlacedOuterSize(), outer);
    // The window's frame is placed where PlaceWindow puts the outer size on a 1280 by 1024 screen.
    const TWindowPlace place = PlaceWindow(1280, 1024, outer.width(), outer.height());
    EXPECT_EQ(Win->frameGeometry().topLeft(), QPoint(place.Left, place.Top));
}
