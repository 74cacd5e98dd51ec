// The main window: board, handles, level display, buttons, options and menu.
#pragma once

#include "game/Board.h"
#include "platform/Controls.h"
#include "platform/DragManager.h"
#include "platform/PaintPanel.h"

#include <QMainWindow>

#include <array>

class QAction;
class QMenu;
class Tcdm;

class TGWin : public QMainWindow, public TBoardHost {
    Q_OBJECT
public:
    // Builds the window from its design, runs FormCreate and shows the window.
    TGWin();
    ~TGWin() override;

    // Gives the action-bound controls their captions and commands.
    void BindActions(Tcdm& module);

    void FormCreate();
    void CollectCells();
    void GSPaint(TPaintBox* sender);
    void GS1Paint(TPaintBox* sender);
    void chkDoubleCompasesClick();

    // Rule sets and rule files.
    void LoadRules();
    void SaveRules();
    void GetRules1(TRuleSet& rules) const { rules = FBoard.FRules1; }
    void SetRules1(const TRuleSet& rules) { FBoard.FRules1 = rules; }
    void GetRules2(TRuleSet& rules) const { rules = FBoard.FRules2; }
    void SetRules2(const TRuleSet& rules) { FBoard.FRules2 = rules; }

    // Moves and indicators.
    void TurnHandle(int handle, bool reverse, bool instant) { FBoard.TurnHandle(handle, reverse, instant); }
    void RotControlMouseDown(QObject* sender, TMouseButton button, TShiftState shift, QPoint global);
    void DrawIndicators() { FBoard.DrawIndicators(); }
    void chkAssistBarsClick();

    // Dragging.
    bool RotControlDragOver_2(QObject* sender, QObject* source, TDragState state);
    void RotControlEndDrag_2(QObject* sender, QObject* target);

    // Levels.
    void StaticText2MouseDown(QObject* sender, TMouseButton button, TShiftState shift, QPoint global);
    void SetLevel(int level);
    int GetLevel() const { return FBoard.FLevel; }

    // Whirl, new game, reset and re-angle.
    void FormMouseDown(QObject* sender, TMouseButton button, TShiftState shift, QPoint global);
    void Whirl(int rounds, int count) { FBoard.Whirl(rounds, count); }
    void NewGameButtonClick();
    void ResetButtonClick();
    void Reangle() { FBoard.Reangle(); }
    void btnReangleClick();
    void chk1Click();

    // TBoardHost
    void RefreshCell(int row, int column) override;
    void RefreshBoard() override;
    void RefreshPanel() override;
    void RefreshWindow() override;
    void FlushDrawing() override;
    void FlushDrawingAtPace() override;
    void LimitDrawing(const TCellMask* turning) override;
    void ProcessMessages() override;
    bool Checked(TOption option) const override;
    void SetBoardColors(TColor panel, TColor window) override;
    TBoardGeometry Geometry() const override;

    // The outer size, frame included, that the window's place was last worked out from.
    QSize PlacedOuterSize() const { return FPlacedOuterSize; }

    TBoard& Board() { return FBoard; }
    TColor WindowColor() const;
    TShape* Handle(int tag) const { return FHandles[tag - 1]; }

    // Controls, by their design names.
    TFormSurface* FormSurface = nullptr;
    TShape *shp10 = nullptr, *shp11 = nullptr, *shp1 = nullptr, *Shape18 = nullptr;
    TShape *Shape5 = nullptr, *Shape6 = nullptr, *Shape7 = nullptr, *Shape8 = nullptr;
    TShape *Shape9 = nullptr, *Shape10 = nullptr, *Shape11 = nullptr, *Shape12 = nullptr;
    TShape *Shape13 = nullptr, *Shape14 = nullptr, *Shape15 = nullptr, *Shape16 = nullptr;
    TShape *Shape25 = nullptr, *Shape26 = nullptr, *Shape27 = nullptr, *Shape28 = nullptr;
    TShape *shp2 = nullptr, *shp3 = nullptr, *shp4 = nullptr, *shp5 = nullptr, *shp6 = nullptr;
    TShape *shp7 = nullptr, *shp8 = nullptr, *shp9 = nullptr, *shp12 = nullptr;
    TPaintPanel* Panel1 = nullptr;
    TPaintBox* GS = nullptr;
    std::array<TPaintBox*, 16> GSn{};  // GS1 .. GS16
    TOptionBox *chk1 = nullptr, *chkSD = nullptr, *chkDoubleCompases = nullptr, *chkAssistBars = nullptr;
    TFlatButton *btn1 = nullptr, *cxButton1 = nullptr, *cxButton2 = nullptr, *btnFileExit2 = nullptr;
    // The nine stacked level labels StaticText1 .. StaticText9, painted as one.
    TLevelDisplay* StaticText1 = nullptr;
    TStaticLabel *txt1 = nullptr, *txt2 = nullptr;
    QMenu *N1 = nullptr, *N2 = nullptr, *N4 = nullptr;
    QAction *Exit1 = nullptr, *N6 = nullptr, *N7 = nullptr, *N5 = nullptr, *N3 = nullptr;
    QAction *Ghfdbkf1 = nullptr, *q1 = nullptr;

    // FCells[row][column], 1-based through Cell().
    TPaintBox* FCells[4][4] = {};
    TPaintBox* Cell(int row, int column) const { return FCells[row - 1][column - 1]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildDesign();
    void BindEvents();
    void PlaceOnScreen();

    TBoard FBoard;
    std::array<TShape*, 16> FHandles{};
    QSize FPlacedOuterSize;
    QMargins FPlacedFrame;
    bool FPlacedFromFrame = false;  // placed again once the window system told the frame
};

extern TGWin* GWin;
