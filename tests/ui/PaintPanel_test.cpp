// Where drawing on a paint box lands, and what of it reaches the screen, as the limit on
// drawing, repaints and shows come and go between draws on the same box.
#include "platform/PaintPanel.h"
#include "platform/QtCanvas.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr TColor Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000;

// A panel on the screen with one box, x 10..69 and y 10..49, and limits to its halves.
class PaintPanelTest : public ::testing::Test {
protected:
    const QRect LeftHalf{10, 10, 30, 40};
    const QRect RightHalf{40, 10, 30, 40};

    void SetUp() override {
        Window.resize(100, 70);
        Panel = new TPaintPanel(&Window);
        Panel->setGeometry(0, 0, 100, 70);
        Box = Panel->AddBox(QRect(10, 10, 60, 40), 1);
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        Panel->Refresh();
    }
    void TearDown() override { Panel->LimitDrawing(std::nullopt); }

    // A triangle over the whole box, outline and fill in one colour.
    void Cover(TColor color) {
        TCanvas& c = Box->Canvas();
        c.SetPenWidth(1);
        c.SetPenColor(color);
        c.SetBrushColor(color);
        const TPoint corners[3] = {{-5, -5}, {200, -5}, {-5, 200}};
        c.Polygon(corners);
    }
    // Left and right half of the box, in the panel's image.
    std::pair<TColor, TColor> Halves() {
        const QImage& image = Panel->Image();
        return {FromQColor(image.pixelColor(25, 30)), FromQColor(image.pixelColor(55, 30))};
    }
    QImage Shown() {
        return Window.screen()->grabWindow(Window.winId()).toImage().copy(Panel->geometry()).convertToFormat(
            QImage::Format_RGB32);
    }

    QWidget Window;
    TPaintPanel* Panel = nullptr;
    TPaintBox* Box = nullptr;
};

TEST_F(PaintPanelTest, EveryDrawKeepsToTheLimitSetLast) {
    const TColor panel = Halves().first;
    Panel->LimitDrawing(LeftHalf);
    Cover(Red);
    EXPECT_EQ(Halves(), std::make_pair(Red, panel));
    Panel->LimitDrawing(RightHalf);
    Cover(Blue);
    EXPECT_EQ(Halves(), std::make_pair(Red, Blue));
    Panel->LimitDrawing(std::nullopt);
    Cover(Green);
    EXPECT_EQ(Halves(), std::make_pair(Green, Green));
}

TEST_F(PaintPanelTest, DrawingAfterTheScreenCaughtUpIsShownAgain) {
    // The screen catches up through a show and through a paint of the whole panel; what
    // is drawn on the same box after it must reach the screen too.
    Cover(Red);
    Panel->ShowPending();
    EXPECT_EQ(Shown(), Panel->Image());
    Cover(Blue);
    Panel->ShowPending();
    EXPECT_EQ(Shown(), Panel->Image()) << "after a show";
    Cover(Red);
    Panel->repaint();
    Cover(Green);
    Panel->ShowPending();
    EXPECT_EQ(Shown(), Panel->Image()) << "after a paint";
}

TEST_F(PaintPanelTest, RepaintHandlerDrawsOnlyInTheRepaintedRectangle) {
    bool handlerDraws = false;
    Box->OnPaint = [&](TPaintBox*) {
        if (handlerDraws) Cover(Green);
    };
    Panel->LimitDrawing(LeftHalf);
    Cover(Red);
    handlerDraws = true;
    Panel->RefreshRect(RightHalf);
    EXPECT_EQ(Halves(), std::make_pair(Red, Green));
    // Drawing outside a repaint keeps to the limit again.
    Cover(Blue);
    EXPECT_EQ(Halves(), std::make_pair(Blue, Green));
    Panel->ShowPending();
    EXPECT_EQ(Shown(), Panel->Image());
}

}  // namespace
