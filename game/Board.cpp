// The board's state and every operation on it that needs no window: moves, drags,
// whirls, the new-game scramble, reset, re-angle and the solved indicators.
#include "game/Board.h"

#include "pieces/Colors.h"
#include "platform/Random.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
// One eighth of a turn: a cell value v turns its compass by v eighths in a move.
constexpr double Eighth = Pi / 4;

// 8-bit two's complement: 124 + 8 gives -124.
std::int8_t WrapAdd(std::int8_t value, int delta) {
    return static_cast<std::int8_t>(static_cast<int>(value) + delta);
}

struct TExtraTurnTest {
    double threshold;
    int layer;
    int change;
};

// Extra turns: for each entry whose fresh draw exceeds the threshold, one random cell of that
// layer's copy changes by the given amount, so a 0 cell becomes 8.
constexpr TExtraTurnTest ExtraTurnTests[8] = {
    {0.4, 1, +8}, {0.4, 2, -8}, {0.5, 1, -8}, {0.6, 2, +8},
    {0.7, 1, +8}, {0.8, 2, -8}, {0.9, 1, -8}, {0.95, 2, +8},
};

struct TBar {
    double fraction;
    double halfWidth;
};

// Three bars for each solved column or row, placed at fractions of a cell's size with half-widths
// in pixels. Column 2's first bar spans 135 + 44.8 ± 8, rounded to 172..188.
constexpr TBar Bars[3] = {{0.28, 8}, {0.5, 16}, {0.72, 8}};

}  // namespace

// For example, 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0.
int RoundHalfEven(double x) {
    // nearbyint rounds halves to even in the default rounding mode
    return static_cast<int>(std::nearbyint(x));
}

// Floating-point addition is not associative, so this grouping decides the exact sums compared
// with SolvedLimit.
double AddSquaredAngles(double s, double a1, double a2) { return (a1 * a1 + s) + a2 * a2; }

int StepLevel(int level, TMouseButton button, TShiftState shift) {
    // Every button but the left steps up. For example, level 60 with a right press and Ctrl gives
    // 70, which is kept at 64.
    int delta = button == TMouseButton::mbLeft ? -1 : 1;
    if (shift & (ssShift | ssCtrl)) delta *= 10;
    int v = level + delta;
    if (v < 1) v = 1;
    if (v > 64) v = 64;
    return v;
}

TBoard::TBoard(TBoardHost& host) : FHost(host) {}

void TBoard::CreateCompasses(TCanvas* board, TCanvas* const cells[4][4], const int widths[4][4],
                             const int heights[4][4], bool layer2Visible) {
    FBoardCanvas = board;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const double w = widths[r][c];
            const double h = heights[r][c];
            // Layer 1 is sized by 0.82 of the cell height and placed at (0.527 w, 0.52 h), and
            // layer 2 by 0.66 at (0.481 w, 0.49 h). A 160 x 160 cell gives offsets (84, 83) and
            // (77, 78).
            FCompas1[r][c] = std::make_unique<TCompas>(cells[r][c], h * 0.82, true, 1);
            FCompas1[r][c]->MoveBy(DPoint(RoundHalfEven(w * 0.527), RoundHalfEven(h * 0.52)));
            FCompas2[r][c] = std::make_unique<TCompas>(cells[r][c], h * 0.66, layer2Visible, 2);
            FCompas2[r][c]->MoveBy(DPoint(RoundHalfEven(w * 0.481), RoundHalfEven(h * 0.49)));
        }
    }
}

void TBoard::TurnHandle(int handle, bool reverse, bool instant) {
    // These are copies, not references: extra turns change this move only and leave the level's
    // rules as they are.
    TRuleMatrix copy1 = FRules1[FLevel][handle];
    TRuleMatrix copy2 = FRules2[FLevel][handle];

    // Extra turns come only into animated moves, on draws above 0.5, and then each of the eight
    // tests draws on its own.
    if (!instant && FHost.Checked(TOption::ExtraTurns) && Random() > 0.5) {
        Randomize();
        for (const auto& test : ExtraTurnTests) {
            if (!(Random() > test.threshold)) continue;
            const int column = Random(4);
            const int row = Random(4);
            auto& value = (test.layer == 1 ? copy1 : copy2).Cells[row][column];
            value = WrapAdd(value, test.change);
        }
    }

    if (instant) {
        // The cells show their compasses as drawn in full, cell after cell, at the angles
        // they have now: the board was repainted, or an instant move drew them so. Where no
        // turning cell lies, drawing them again would put back the same pixels.
        TCellMask turning{};
        for (int row = 1; row <= 4; ++row)
            for (int column = 1; column <= 4; ++column)
                turning[row - 1][column - 1] = copy1(row, column) != 0 || copy2(row, column) != 0;
        FHost.LimitDrawing(&turning);
    }

    // Forward moves turn by negative angles. Twelve steps of unit/12 sum to v × unit, so a value
    // of 2 turns its compass by -Pi/2.
    const double unit = reverse ? Pi / 4 : -Pi / 4;
    const double step = unit / 12;
    for (int i = 0; i < 12; ++i) {
        for (int row = 1; row <= 4; ++row) {
            for (int column = 1; column <= 4; ++column) {
                const int a = copy1(row, column);
                const int b = copy2(row, column);
                Compas1(row, column).Rotate(step * a);
                Compas2(row, column).Rotate(step * b);
                if (instant) {
                    // Straight onto the cell, over the earlier steps: the caller repaints later.
                    Compas1(row, column).Draw();
                    Compas2(row, column).Draw();
                } else if (a != 0 || b != 0) {
                    // Animated moves repaint only the cells that turn, each one at every step.
                    FHost.RefreshCell(row, column);
                }
            }
        }
        if (!instant) Delay(5);
    }
    if (instant) {
        // The limit is lifted before the flush, once all twelve steps are drawn.
        FHost.LimitDrawing(nullptr);
        FHost.FlushDrawingAtPace();  // the overlapping pictures are seen as the scramble goes
    } else {
        FHost.RefreshBoard();
    }
}

void TBoard::PaintBoard(bool cellsPaintAfter) {
    DrawIndicators();
    if (cellsPaintAfter) return;
    for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 4; ++column) {
            Compas1(row, column).Draw();
            Compas2(row, column).Draw();
        }
    }
}

void TBoard::PaintCell(int row, int column) {
    Compas1(row, column).Draw();
    Compas2(row, column).Draw();
}

void TBoard::DrawIndicators() {
    // Layer 2 counts only while DoubleCompases is checked; with it off, each cell adds just its
    // first angle squared.
    const bool layer2 = FHost.Checked(TOption::DoubleCompases);
    auto cellSum = [&](double s, int row, int column) {
        const double a2 = layer2 ? Compas2(row, column).GetAngle() : 0.0;
        return AddSquaredAngles(s, Compas1(row, column).GetAngle(), a2);
    };

    if (FHost.Checked(TOption::AssistBars)) {
        const TBoardGeometry g = FHost.Geometry();
        FBoardCanvas->SetBrushColor(clIndicatorBrush);
        FBoardCanvas->SetPenColor(clIndicatorPen);
        FBoardCanvas->SetPenWidth(1);
        for (int c = 1; c <= 4; ++c) {
            double s = 0;
            for (int r = 1; r <= 4; ++r) s = cellSum(s, r, c);
            // A column is solved when its four cells sum to at most SolvedLimit: one compass at
            // 0.5 gives 0.25 and passes, one at 0.6 gives 0.36 and does not.
            if (s > SolvedLimit) continue;
            for (const auto& bar : Bars) {
                const double x = g.PX * (c - 1) + g.W * bar.fraction;
                FBoardCanvas->Rectangle(RoundHalfEven(x - bar.halfWidth), 0,
                                        RoundHalfEven(x + bar.halfWidth), g.Height);
            }
        }
        for (int r = 1; r <= 4; ++r) {
            double s = 0;
            for (int c = 1; c <= 4; ++c) s = cellSum(s, r, c);
            if (s > SolvedLimit) continue;
            for (const auto& bar : Bars) {
                const double y = g.PY * (r - 1) + g.H * bar.fraction;
                FBoardCanvas->Rectangle(0, RoundHalfEven(y - bar.halfWidth), g.Width,
                                        RoundHalfEven(y + bar.halfWidth));
            }
        }
    }

    double s = 0;
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) s = cellSum(s, r, c);
    // The sum over all 16 cells decides the colours: indicator colours when solved, the normal
    // colour otherwise.
    if (s <= SolvedLimit)
        FHost.SetBoardColors(clIndicatorPen, clIndicatorBrush);
    else
        FHost.SetBoardColors(clBoardNormal, clBoardNormal);
}

void TBoard::ShowSecondLayer(bool shown) {
    for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 4; ++column) {
            if (shown)
                Compas2(row, column).Show();
            else
                Compas2(row, column).Hide();
        }
    }
    FHost.RefreshPanel();
}

void TBoard::SmoothTurn(int handle, double target) {
    const TRuleMatrix& rules1 = FRules1[FLevel][handle];
    const TRuleMatrix& rules2 = FRules2[FLevel][handle];
    for (;;) {
        // target is cursor travel in pixels, 12 pixels to an eighth. Each pass converts what is
        // left into an angle and takes half of it while that exceeds 0.05.
        const double d = target - DragPixels;
        double s = d * (Pi / 4) / 12;
        // Halving eases the turn towards the cursor instead of jumping.
        if (std::fabs(s) > 0.05) s = s / 2;
        DragAngle = DragAngle + s;
        // DragPixels follows from the angle reached, so the next pass sees only the remainder.
        // From 0 towards 24 pixels the steps are about 0.785, 0.393, 0.196, 0.098, 0.049, 0.049,
        // then 0.
        DragPixels = DragAngle * 12 / (Pi / 4);
        for (int row = 1; row <= 4; ++row) {
            for (int column = 1; column <= 4; ++column) {
                const int a = rules1(row, column);
                const int b = rules2(row, column);
                Compas1(row, column).Rotate(a * s);
                Compas2(row, column).Rotate(b * s);
                if (a != 0 || b != 0) FHost.RefreshCell(row, column);
            }
        }
        // A step that is not halved covers the whole remainder, so the next pass finds almost
        // nothing left and the loop stops.
        if (std::fabs(s) < 0.0015) break;
    }
}

void TBoard::DragOver(int handle, int cursorScreenX) {
    if (FDragStartX == NoDrag) return;
    SmoothTurn(handle, static_cast<double>(cursorScreenX - FDragStartX));
}

void TBoard::EndDrag(int handle) {
    FDragStartX = NoDrag;
    const int n = RoundHalfEven(DragAngle / Eighth);
    const double whole = n * Eighth;
    // The snap turns back to the nearest whole eighth. DragAngle 0.9 gives n 1, a remainder of
    // about 0.115 and a target of about -1.75 pixels from the reset 0.
    const double target = -((DragAngle - whole) / Eighth) * 12;
    DragPixels = 0;
    DragAngle = 0;
    SmoothTurn(handle, target);
    FHost.RefreshBoard();
}

void TBoard::Whirl(int rounds, int count) {
    Randomize();
    for (int round = 0; round < rounds; ++round) {
        int increment = 8;
        TRuleMatrix spin1{};
        TRuleMatrix spin2{};
        for (int pick = 0; pick < count; ++pick) {
            // The sign flips at random before each pick and carries over to the next, so picks can
            // cancel: +8 then -8 leaves a cell still. Sixteen +8 picks on one cell wrap to -128.
            if (Random() > 0.5) increment = -increment;
            int column = Random(4);
            int row = Random(4);
            spin1.Cells[row][column] = WrapAdd(spin1.Cells[row][column], increment);
            if (Random() > 0.5) increment = -increment;
            column = Random(4);
            row = Random(4);
            spin2.Cells[row][column] = WrapAdd(spin2.Cells[row][column], increment);
        }
        const long double stepUnit = static_cast<long double>(Eighth) / 18;
        // Eighteen steps of an eighth over 18 turn a cell with value v by v eighths in all, which
        // is 8 for a single pick.
        for (int i = 0; i < 18; ++i) {
            for (int row = 1; row <= 4; ++row) {
                for (int column = 1; column <= 4; ++column) {
                    const int a = spin1(row, column);
                    const int b = spin2(row, column);
                    Compas1(row, column).Rotate(static_cast<double>(stepUnit * a));
                    Compas2(row, column).Rotate(static_cast<double>(stepUnit * b));
                    if (a != 0 || b != 0) FHost.RefreshCell(row, column);
                }
            }
            Delay(5);
        }
        // The count shrinks each round, so 32 gives 12 and then 4.
        count = static_cast<int>(3 * count / 8.0);
    }
    FHost.RefreshBoard();
}

void TBoard::NewGame() {
    Randomize();

    // HandleOf numbers the left and right groups 1..8 and the top and bottom groups 9..16. Each
    // move is made twice in the same direction.
    int handle = Random(8) + 1;
    bool reverse = Random() < 0.5;
    TurnHandle(handle, reverse, false);
    TurnHandle(handle, reverse, false);

    handle = Random(8) + 9;
    reverse = Random() < 0.5;
    TurnHandle(handle, reverse, false);
    TurnHandle(handle, reverse, false);

    FHost.ProcessMessages();
    Whirl(1, 20);

    for (int i = 0; i < 201; ++i) {
        // The threshold is an extended constant; the draw is compared against it as such.
        reverse = static_cast<long double>(Random()) < 0.9L;
        handle = Random(16) + 1;
        TurnHandle(handle, reverse, true);
    }
    FHost.FlushDrawing();  // the last of them is seen too, before the clean board

    FHost.RefreshBoard();
    FHost.ProcessMessages();
    FHost.RefreshWindow();
    FHost.ProcessMessages();

    Whirl(3, 32);

    handle = Random(16) + 1;
    reverse = Random() < 0.5;
    TurnHandle(handle, reverse, false);
    TurnHandle(handle, reverse, false);

    reverse = Random() < 0.5;
    handle = Random(16) + 1;
    TurnHandle(handle, reverse, false);
}

void TBoard::Reset() {
    for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 4; ++column) {
            Compas1(row, column).RotateTo(0);
            Compas2(row, column).RotateTo(0);
        }
    }
    // A handle drag under way (the keyboard still reaches the buttons) counts afresh from
    // here: its turn so far went with the reset, and the snap must not take it back again.
    if (FDragStartX != NoDrag) {
        // The start moves by the travel so far: a start of 400 with DragPixels 30 gives 430, so a
        // cursor standing at 430 now means no travel.
        FDragStartX += static_cast<int>(std::lround(DragPixels));
        DragPixels = 0;
        DragAngle = 0;
    }
    DrawIndicators();
    Randomize();
    if (FHost.Checked(TOption::AutoReangle)) Reangle();
    FHost.RefreshPanel();
}

void TBoard::Reangle() {
    Randomize();
    double step = 0;
    do {
        const int k = Random(9) - 4;
        // k is -4..4 without 0, so the 32 steps add k eighths to TurnOffset, from -Pi to Pi but
        // never zero.
        step = static_cast<double>(k * std::numbers::pi_v<long double> / 4 / 32);
    } while (step == 0);
    for (int i = 0; i < 32; ++i) {
        TurnOffset += step;
        FHost.RefreshPanel();
        Delay(12);
    }
}
