// The board image after each step of the animations against a plain rendering: every
// rectangle that a repaint covered is drawn again from scratch, the way the Parts put it,
// with the painter. Whatever the repaints leave out or draw faster must not show, and
// before each wait the screen shows the image.
#include "WindowFixture.h"

#include "../support/PlainPainting.h"
#include "../support/SameImage.h"

#include <numbers>

namespace {

// Handle 3 turns some cells in layer 1, others in layer 2, and leaves a few alone.
TRuleSet Rules(int layer) {
    TRuleSet set{};
    const int values[2][16] = {{1, 0, -2, 0, 3, 1, 0, 0, 0, 2, 0, -1, 1, 0, 0, 0},
                               {0, 2, 0, 0, -1, 0, 0, 1, 0, 3, 0, 0, 0, 0, 2, 0}};
    for (int i = 0; i < 16; ++i) set[1][3](i / 4 + 1, i % 4 + 1) = static_cast<std::int8_t>(values[layer - 1][i]);
    return set;
}

// The main window, telling which rectangle of the panel each repaint of the board covered.
class TWatchedWin : public TGWin {
public:
    std::function<void(QRect)> OnRepainted;

    void RefreshCell(int row, int column) override {
        Watch(Cell(row, column)->Rect(), [&] { TGWin::RefreshCell(row, column); });
    }
    void RefreshBoard() override {
        Watch(GS->Rect(), [&] { TGWin::RefreshBoard(); });
    }
    void RefreshPanel() override {
        Watch(Panel1->rect(), [&] { TGWin::RefreshPanel(); });
    }

private:
    template <class F>
    void Watch(QRect rect, F&& repaint) {
        const TColor before = Panel1->Color();
        repaint();
        // A new colour repaints the whole panel.
        if (OnRepainted) OnRepainted(Panel1->Color() == before ? rect : Panel1->rect());
    }
};

}  // namespace

class BoardImageTest : public WindowTest {
protected:
    std::unique_ptr<TGWin> MakeWindow() override {
        auto w = std::make_unique<TWatchedWin>();
        w->OnRepainted = [this](QRect rect) { Redraw(rect); };
        return w;
    }

    void SetUp() override {
        WindowTest::SetUp();
        // A second window in the same state but with no compass shown gives the panel's
        // colour, caption and bars.
        FPlain = std::make_unique<TGWin>();
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 4; ++c) {
                FPlain->Board().Compas1(r, c).Hide();
                FPlain->Board().Compas2(r, c).Hide();
            }
        FExpected = QImage(Win->Panel1->size(), QImage::Format_RGB32);
        Win->SetRules1(Rules(1));
        Win->SetRules2(Rules(2));
        Win->chkDoubleCompases->setChecked(true);
        Win->chkDoubleCompasesClick();
        // Every wait follows a step of an animation.
        SetDelayHook([this](int) {
            ++Steps;
            ExpectBoardAsDrawnFromScratch();
            EXPECT_EQ(ShownPanel(*Win), Win->Panel1->Image()) << "on the screen after step " << Steps;
        });
    }

    void TearDown() override {
        static_cast<TWatchedWin&>(*Win).OnRepainted = nullptr;
        FPlain.reset();
        WindowTest::TearDown();
    }

    // Draws the rectangle of the expected image anew: the panel's background and bars, then
    // GS's paint draws every compass on its cell and each cell paints its own two in tag
    // order, each clipped to its cell.
    void Redraw(QRect rect) {
        if (!FPlain) return;
        TGWin& plain = *FPlain;
        plain.chkDoubleCompases->setChecked(Win->chkDoubleCompases->isChecked());
        plain.chkAssistBars->setChecked(Win->chkAssistBars->isChecked());
        plain.SetLevel(Win->GetLevel());
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 4; ++c) {
                // From 0 the copied angle is exact.
                for (auto [from, to] : {std::pair{&Win->Board().Compas1(r, c), &plain.Board().Compas1(r, c)},
                                        std::pair{&Win->Board().Compas2(r, c), &plain.Board().Compas2(r, c)}}) {
                    to->RotateTo(0);
                    to->RotateTo(from->GetAngle());
                }
            }
        plain.DrawIndicators();
        plain.Panel1->Refresh();

        QPainter p(&FExpected);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(rect, plain.Panel1->Image(), rect);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (int pass = 0; pass < 2; ++pass)
            for (int r = 1; r <= 4; ++r)
                for (int c = 1; c <= 4; ++c) {
                    const QRect cell = Win->Cell(r, c)->Rect();
                    p.resetTransform();
                    p.setClipRect(cell & rect);
                    p.translate(cell.topLeft());
                    PaintCompass(p, Win->Board().Compas1(r, c));
                    PaintCompass(p, Win->Board().Compas2(r, c));
                }
    }

    void ExpectBoardAsDrawnFromScratch() {
        EXPECT_TRUE(SameImage(Win->Panel1->Image(), FExpected)) << "after step " << Steps;
    }

    // Once events run, the screen shows what the last steps drew.
    void ExpectShownOnceEventsRun() {
        QApplication::processEvents();
        EXPECT_EQ(ShownPanel(*Win), Win->Panel1->Image());
    }

    int Steps = 0;
    std::unique_ptr<TGWin> FPlain;
    QImage FExpected;
};

TEST_F(BoardImageTest, AnimatedMovesStepByStep) {
    // From solved (an early step switches the colours and bars), on, and back to solved.
    Win->TurnHandle(3, false, false);
    ExpectBoardAsDrawnFromScratch();
    Win->TurnHandle(3, false, false);
    Win->TurnHandle(3, true, false);
    Win->TurnHandle(3, true, false);
    ExpectBoardAsDrawnFromScratch();
    ExpectShownOnceEventsRun();
    EXPECT_EQ(Steps, 4 * 12);
}

TEST_F(BoardImageTest, AnimatedMoveWithTheDrawingsTurned) {
    TurnOffset = 3 * std::numbers::pi / 4 + 0.1;
    Win->RefreshPanel();
    Win->TurnHandle(3, true, false);
    ExpectBoardAsDrawnFromScratch();
}

TEST_F(BoardImageTest, DragPassesOverTheCells) {
    const QPoint handle3 = At(80, 460);
    QTest::mousePress(Win->windowHandle(), Qt::LeftButton, {}, handle3);
    for (int dx : {1, 7, 40, 300, -25, 6}) {
        QTest::mouseMove(Win->windowHandle(), handle3 + QPoint(dx, dx / 3));
        ExpectBoardAsDrawnFromScratch();
        ExpectShownOnceEventsRun();
    }
    QTest::mouseRelease(Win->windowHandle(), Qt::LeftButton, {}, handle3 + QPoint(6, 2));
    ExpectBoardAsDrawnFromScratch();
    ExpectShownOnceEventsRun();
    EXPECT_EQ(Win->Board().FDragStartX, NoDrag);
}

TEST_F(BoardImageTest, ReangleStepByStep) {
    Win->TurnHandle(3, false, false);
    Steps = 0;
    Win->Reangle();
    EXPECT_EQ(Steps, 32);
    EXPECT_NE(TurnOffset, 0.0);
}

TEST_F(BoardImageTest, WhirlAndHidingTheSecondLayer) {
    Win->Whirl(2, 6);
    Win->chkDoubleCompases->setChecked(false);
    Win->chkDoubleCompasesClick();
    ExpectBoardAsDrawnFromScratch();
}

TEST_F(BoardImageTest, EventsWaitingMeanwhileRunOnlyOnceTheDrawingIsShown) {
    bool ran = false;
    QMetaObject::invokeMethod(
        Win.get(),
        [&] {
            EXPECT_EQ(ShownPanel(*Win), Win->Panel1->Image());
            ran = true;
        },
        Qt::QueuedConnection);
    Win->Board().SmoothTurn(3, 30);  // cell repaints with no wait after them
    QApplication::processEvents();
    EXPECT_TRUE(ran);
}
