// The board's state and every operation on it that needs no window: moves, drags,
// whirls, the new-game scramble, reset, re-angle and the solved indicators.
#pragma once

#include "game/Rules.h"
#include "pieces/Rotators.h"
#include "platform/Input.h"

#include <array>
#include <memory>

// FDragStartX while no handle drag is on.
inline constexpr int NoDrag = 55555;

enum class TOption {
    DoubleCompases,  // "Два компаса"
    AssistBars,      // "Индикаторы"
    AutoReangle,     // "Авторазворот"
    ExtraTurns,      // "Взбрыки ;)"
};

// The paint boxes as they actually stand, in pixels of the board panel.
struct TBoardGeometry {
    int PX = 135;         // left of GS2 - left of GS1
    int PY = 135;         // top of GS5 - top of GS1
    int W = 160;          // width of GS1
    int H = 160;          // height of GS1
    int Width = 562;      // width of GS
    int Height = 562;     // height of GS
};

using TCellMask = std::array<std::array<bool, 4>, 4>;

// What the board needs of the window that shows it.
class TBoardHost {
public:
    virtual ~TBoardHost() = default;
    // Each repaint is complete before it returns.
    virtual void RefreshCell(int row, int column) = 0;
    virtual void RefreshBoard() = 0;   // GS: the whole board, indicators and colours
    virtual void RefreshPanel() = 0;   // Panel1
    virtual void RefreshWindow() = 0;  // the main window
    // Shows now what was drawn onto the cells outside a repaint.
    virtual void FlushDrawing() = 0;
    // The same at the display's pace: at most about once a frame; what is left shows with
    // a later flush, before the next wait or when events next run.
    virtual void FlushDrawingAtPace() = 0;
    // Until lifted (null), drawing onto the cells outside a repaint changes the pixels of
    // the turning cells only: elsewhere it would draw again what is there already, so the
    // window may leave it out. turning[row - 1][column - 1].
    virtual void LimitDrawing(const TCellMask* turning) = 0;
    // Lets every pending event run, nested handlers included.
    virtual void ProcessMessages() = 0;
    virtual bool Checked(TOption option) const = 0;
    // Panel1 first, then the window; a colour a control already has changes nothing.
    virtual void SetBoardColors(TColor panel, TColor window) = 0;
    virtual TBoardGeometry Geometry() const = 0;
};

class TBoard {
public:
    explicit TBoard(TBoardHost& host);

    // The 32 compasses: cells[r][c] is the canvas of the cell at row r + 1, column c + 1,
    // widths and heights its actual size; board is the canvas of GS.
    void CreateCompasses(TCanvas* board, TCanvas* const cells[4][4], const int widths[4][4],
                         const int heights[4][4], bool layer2Visible);

    // [row 1..4][column 1..4]
    TCompas& Compas1(int row, int column) { return *FCompas1[row - 1][column - 1]; }
    TCompas& Compas2(int row, int column) { return *FCompas2[row - 1][column - 1]; }

    // One move of the current level with the given handle (1..16).
    void TurnHandle(int handle, bool reverse, bool instant);

    // Paint handlers: GS (indicators, then all compasses) and one cell. When the cells'
    // own paints follow in the same repaint they draw every compass again over the same
    // pixels, so cellsPaintAfter leaves the compasses to them.
    void PaintBoard(bool cellsPaintAfter);
    void PaintCell(int row, int column);
    // The solved tests, the bars on GS while "Индикаторы" is checked, the colours.
    void DrawIndicators();

    // Shows or hides layer 2, then repaints the panel.
    void ShowSecondLayer(bool shown);

    // Handle dragging.
    void SmoothTurn(int handle, double target);
    void DragOver(int handle, int cursorScreenX);  // the drag-over's turn
    void EndDrag(int handle);                       // the snap; the caller restores colours

    void Whirl(int rounds, int count);
    void NewGame();
    // During a handle drag, the drag goes on from the reset position and travel.
    void Reset();
    void Reangle();

    std::unique_ptr<TCompas> FCompas1[4][4];
    std::unique_ptr<TCompas> FCompas2[4][4];
    TRuleSet FRules1{};
    TRuleSet FRules2{};
    int FLevel = 1;
    int FDragStartX = NoDrag;
    double DragPixels = 0;
    double DragAngle = 0;

private:
    TBoardHost& FHost;
    TCanvas* FBoardCanvas = nullptr;
};

// The level after a press on the level display: left steps down, right and middle up,
// ten at a time with Shift or Ctrl; kept within 1..64.
int StepLevel(int level, TMouseButton button, TShiftState shift);

// The squared-angle sum of one cell added to S: (a1 * a1 + S) + a2 * a2.
double AddSquaredAngles(double s, double a1, double a2);
inline constexpr double SolvedLimit = 0.3;  // a group is solved when S <= this

// Round to the nearest integer, halves to even.
int RoundHalfEven(double x);
