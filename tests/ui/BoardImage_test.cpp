// The board image after each step of the animations against a plain rendering: every
// rectangle that a repaint covered is drawn again from scratch, the way the Parts put it,
// with the painter. Whatever the repaints leave out or draw faster must not show, and
// before each wait the screen shows the image.
#include "WindowFixture.h"

#include "../support/PlainPainting.h"
#include "../support/SameImage.h"

#include "platform/RecordingCanvas.h"

#include <numbers>

namespace {

// Handle 3 turns some cells in layer 1, others in layer 2, and leaves a few alone.
// Handles 5 to 8 leave most cells alone: one cell inside, the third row in layer 2,
// nothing at all, and two far corners.
TRuleSet Rules(int layer) {
    TRuleSet set{};
    const int handles[5] = {3, 5, 6, 7, 8};
    const int values[5][2][16] = {
        {{1, 0, -2, 0, 3, 1, 0, 0, 0, 2, 0, -1, 1, 0, 0, 0}, {0, 2, 0, 0, -1, 0, 0, 1, 0, 3, 0, 0, 0, 0, 2, 0}},
        {{0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
        {{}, {0, 0, 0, 0, 0, 0, 0, 0, 1, -2, 1, 3, 0, 0, 0, 0}},
        {{}, {}},
        {{-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
    };
    for (int h = 0; h < 5; ++h)
        for (int i = 0; i < 16; ++i)
            set[1][handles[h]](i / 4 + 1, i % 4 + 1) = static_cast<std::int8_t>(values[h][layer - 1][i]);
    return set;
}

// Draws with the painter onto an image, clipped to one cell and with its corner as origin.
class TPainterCanvas : public TCanvas {
public:
    TPainterCanvas(QImage& image, QRect cell) : FImage(image), FCell(cell) {}
    void SetPenWidth(int) override {}
    void SetPenColor(TColor color) override { FPen = color; }
    void SetBrushColor(TColor color) override { FBrush = color; }
    void Polygon(std::span<const TPoint> points) override {
        ASSERT_EQ(points.size(), 3u);
        QPainter p(&FImage);
        p.setClipRect(FCell);
        p.translate(FCell.topLeft());
        PaintTriangle(p, {points[0], points[1], points[2]}, FPen, FBrush);
    }
    void Rectangle(int, int, int, int) override { ADD_FAILURE() << "a cell draws no rectangle"; }

private:
    QImage& FImage;
    QRect FCell;
    TColor FPen = 0, FBrush = 0;
};

// A second board that starts as the window's does and draws each instant move the plain
// way: every compass of every cell in every step, in full.
class TPlainBoard : public TBoardHost {
public:
    TBoard Board{*this};

    TPlainBoard(TGWin& w, QImage& image) : FWin(w) {
        TCanvas* canvases[4][4];
        int widths[4][4], heights[4][4];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                const QRect cell = w.Cell(r + 1, c + 1)->Rect();
                FCanvases[r][c] = std::make_unique<TPainterCanvas>(image, cell);
                canvases[r][c] = FCanvases[r][c].get();
                widths[r][c] = cell.width();
                heights[r][c] = cell.height();
            }
        Board.CreateCompasses(&FUnused, canvases, widths, heights, w.chkDoubleCompases->isChecked());
        Board.FRules1 = w.Board().FRules1;
        Board.FRules2 = w.Board().FRules2;
        Board.FLevel = w.GetLevel();
    }

    void RefreshCell(int, int) override {}
    void RefreshBoard() override {}
    void RefreshPanel() override {}
    void RefreshWindow() override {}
    void FlushDrawing() override {}
    void FlushDrawingAtPace() override {}
    void LimitDrawing(const TCellMask*) override {}
    void ProcessMessages() override {}
    bool Checked(TOption option) const override { return FWin.Checked(option); }
    void SetBoardColors(TColor, TColor) override {}
    TBoardGeometry Geometry() const override { return FWin.Geometry(); }

private:
    TGWin& FWin;
    TRecordingCanvas FUnused;
    std::unique_ptr<TPainterCanvas> FCanvases[4][4];
};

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

TEST_F(BoardImageTest, InstantMovesOverCellsThatStandStill) {
    // Started from the fresh board, both boards turn their compasses alike to the last bit.
    Redraw(Win->Panel1->rect());
    TPlainBoard plain(*Win, FExpected);
    const std::pair<int, bool> moves[] = {{6, false}, {5, false}, {7, true}, {3, true}, {5, true},
                                          {8, false}, {6, true},  {5, false}, {8, true}};
    for (auto [handle, reverse] : moves) {
        Win->TurnHandle(handle, reverse, true);
        plain.Board.TurnHandle(handle, reverse, true);
        EXPECT_TRUE(SameImage(Win->Panel1->Image(), FExpected)) << "after handle " << handle;
    }
    ExpectShownOnceEventsRun();
    EXPECT_EQ(Steps, 0);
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
