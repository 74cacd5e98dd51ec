// A board on recording canvases with a fake window: every repaint, wait, colour change
// and random draw lands in one ordered log that the tests read.
#pragma once

#include "game/Board.h"
#include "pieces/Colors.h"
#include "platform/Random.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <utility>
#include <vector>

inline constexpr double Pi = std::numbers::pi;

struct TEvent {
    enum Kind { Cell, Board, Panel, Window, Flush, PacedFlush, Limit, Messages, Colors, Wait, Reseed, Real, Int } kind;
    int a = 0;  // row, ms, panel colour, n of an integer draw, a limit's cells (bit 4 * row + column - 5; -1 lifted)
    int b = 0;  // column, window colour, the integer drawn
    double angle1 = 0;  // at a cell repaint: the cell's two angles; the real drawn
    double angle2 = 0;
};

class TFakeHost : public TBoardHost {
public:
    explicit TFakeHost(std::vector<TEvent>& log) : FLog(log) {}

    TBoard* board = nullptr;
    std::set<TOption> checked{TOption::AssistBars};
    TBoardGeometry geometry;
    const std::vector<int>* drawn = nullptr;
    // Runs inside the n-th ProcessMessages (1-based), as a nested handler would.
    std::function<void(int n)> onProcessMessages;
    int messages = 0;

    void RefreshCell(int row, int column) override {
        FLog.push_back({TEvent::Cell, row, column, board->Compas1(row, column).GetAngle(),
                        board->Compas2(row, column).GetAngle()});
    }
    void RefreshBoard() override { FLog.push_back({TEvent::Board}); }
    void RefreshPanel() override { FLog.push_back({TEvent::Panel}); }
    void RefreshWindow() override { FLog.push_back({TEvent::Window}); }
    // a: how many polygons and rectangles had been drawn by then
    void FlushDrawing() override {
        FLog.push_back({TEvent::Flush, drawn ? static_cast<int>(drawn->size()) : 0});
    }
    void FlushDrawingAtPace() override {
        FLog.push_back({TEvent::PacedFlush, drawn ? static_cast<int>(drawn->size()) : 0});
    }
    void LimitDrawing(const TCellMask* turning) override {
        int cells = -1;
        if (turning) {
            cells = 0;
            for (int i = 0; i < 16; ++i)
                if ((*turning)[i / 4][i % 4]) cells |= 1 << i;
        }
        FLog.push_back({TEvent::Limit, cells});
    }
    void ProcessMessages() override {
        FLog.push_back({TEvent::Messages});
        ++messages;
        if (onProcessMessages) onProcessMessages(messages);
    }
    bool Checked(TOption option) const override { return checked.count(option) != 0; }
    void SetBoardColors(TColor panel, TColor window) override {
        FLog.push_back({TEvent::Colors, static_cast<int>(panel), static_cast<int>(window)});
    }
    TBoardGeometry Geometry() const override { return geometry; }

private:
    std::vector<TEvent>& FLog;
};

// A recording canvas that also notes, in one list shared by all canvases, which canvas
// drew each polygon or rectangle (0 for the board, the cell's tag otherwise).
class TTaggedCanvas : public TRecordingCanvas {
public:
    std::vector<int>* order = nullptr;
    int tag = 0;
    void Polygon(std::span<const TPoint> points) override {
        order->push_back(tag);
        TRecordingCanvas::Polygon(points);
    }
    void Rectangle(int left, int top, int right, int bottom) override {
        order->push_back(tag);
        TRecordingCanvas::Rectangle(left, top, right, bottom);
    }
};

// Draws given in advance; a draw of another kind, range or one too many fails the test.
class TScriptedRandom : public TRandomScript {
public:
    explicit TScriptedRandom(std::vector<TEvent>& log) : FLog(log) {}

    TScriptedRandom& Seed() {
        FQueue.push_back({TEvent::Reseed});
        return *this;
    }
    TScriptedRandom& R(double value) {
        FQueue.push_back({TEvent::Real, 0, 0, value});
        return *this;
    }
    TScriptedRandom& I(int n, int value) {
        FQueue.push_back({TEvent::Int, n, value});
        return *this;
    }
    std::size_t Left() const { return FQueue.size(); }

    double Real() override {
        const TEvent e = Take(TEvent::Real, 0);
        FLog.push_back({TEvent::Real, 0, 0, e.angle1});
        return e.angle1;
    }
    int Int(int n) override {
        const TEvent e = Take(TEvent::Int, n);
        FLog.push_back({TEvent::Int, n, e.b});
        return e.b;
    }
    void Reseed() override {
        Take(TEvent::Reseed, 0);
        FLog.push_back({TEvent::Reseed});
    }

private:
    TEvent Take(TEvent::Kind kind, int n) {
        if (FQueue.empty()) {
            ADD_FAILURE() << "unexpected draw of kind " << kind;
            return {kind};
        }
        TEvent e = FQueue.front();
        FQueue.pop_front();
        if (e.kind != kind || (kind == TEvent::Int && e.a != n))
            ADD_FAILURE() << "draw of kind " << kind << " (n = " << n << ") where the script has kind "
                          << e.kind << " (n = " << e.a << ")";
        return e;
    }

    std::vector<TEvent>& FLog;
    std::deque<TEvent> FQueue;
};

// Endless draws from a fixed seed; re-seeding is only logged, so a run repeats exactly.
class TSeededRandom : public TRandomScript {
public:
    TSeededRandom(std::vector<TEvent>& log, unsigned seed) : FLog(log), FGen(seed) {}
    double Real() override {
        const double r = std::uniform_real_distribution<double>(0, 1)(FGen);
        FLog.push_back({TEvent::Real, 0, 0, r});
        return r;
    }
    int Int(int n) override {
        const int v = std::uniform_int_distribution<int>(0, n - 1)(FGen);
        FLog.push_back({TEvent::Int, n, v});
        return v;
    }
    void Reseed() override { FLog.push_back({TEvent::Reseed}); }

private:
    std::vector<TEvent>& FLog;
    std::mt19937 FGen;
};

// Four rows of four values, written as they stand on the board.
inline TRuleMatrix Mx(std::initializer_list<int> values) {
    TRuleMatrix m;
    int i = 0;
    for (int v : values) {
        m.Cells[i / 4][i % 4] = static_cast<std::int8_t>(v);
        ++i;
    }
    return m;
}

// The difference of two angles brought into (-pi, pi].
inline double AngleGap(double a, double b) { return std::remainder(a - b, 2 * Pi); }

// The design's cells: 159 wide in column 2, 159 high in row 2.
inline int DesignWidth(int column) { return column == 2 ? 159 : 160; }
inline int DesignHeight(int row) { return row == 2 ? 159 : 160; }

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.board = &board;
        host.drawn = &draws;
        gs.order = &draws;
        TCanvas* cellCanvases[4][4];
        int widths[4][4];
        int heights[4][4];
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                cells[r][c].order = &draws;
                cells[r][c].tag = r * 4 + c + 1;
                cellCanvases[r][c] = &cells[r][c];
                widths[r][c] = DesignWidth(c + 1);
                heights[r][c] = DesignHeight(r + 1);
            }
        }
        board.CreateCompasses(&gs, cellCanvases, widths, heights, false);
        SetDelayHook([this](int ms) { log.push_back({TEvent::Wait, ms}); });
    }

    void TearDown() override {
        SetDelayHook(nullptr);
        SetRandomScript(nullptr);
        TurnOffset = 0;
    }

    void Use(TRandomScript& script) { SetRandomScript(&script); }

    void ClearRecords() {
        log.clear();
        host.messages = 0;
        draws.clear();
        gs.calls.clear();
        for (auto& row : cells)
            for (auto& cell : row) cell.calls.clear();
    }

    TTaggedCanvas& Cell(int row, int column) { return cells[row - 1][column - 1]; }

    std::vector<TEvent> Only(std::initializer_list<TEvent::Kind> kinds) const {
        std::vector<TEvent> out;
        for (const auto& e : log)
            for (auto k : kinds)
                if (e.kind == k) out.push_back(e);
        return out;
    }
    int Count(TEvent::Kind kind) const { return static_cast<int>(Only({kind}).size()); }

    // Repaints per cell, keyed by (row, column).
    std::map<std::pair<int, int>, int> CellRepaints() const {
        std::map<std::pair<int, int>, int> out;
        for (const auto& e : Only({TEvent::Cell})) ++out[{e.a, e.b}];
        return out;
    }

    // Every compass of both layers at the given angles; angle(row, column, layer).
    template <class F>
    void SetAngles(F angle) {
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 4; ++c) {
                board.Compas1(r, c).RotateTo(angle(r, c, 1));
                board.Compas2(r, c).RotateTo(angle(r, c, 2));
            }
    }

    std::vector<TEvent> log;
    std::vector<int> draws;
    TFakeHost host{log};
    TBoard board{host};
    TTaggedCanvas gs;
    TTaggedCanvas cells[4][4];
};
