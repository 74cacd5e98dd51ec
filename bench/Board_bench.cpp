// Benchmarks of the board, offscreen. Each line is one figure; the ratios compare the
// wall time with the waits the program must spend anyway (its animation delays).
#include "game/MainForm.h"
#include "pieces/Rotators.h"
#include "../tests/support/OffscreenScreen.h"
#include "BenchSupport.h"

#include <QApplication>

#include <cstdio>

namespace {

// Every handle turns every compass of both layers on every level.
void FillRules(TGWin& w) {
    TRuleSet set{};
    for (int l = 1; l <= 64; ++l)
        for (int h = 1; h <= 16; ++h)
            for (int r = 1; r <= 4; ++r)
                for (int c = 1; c <= 4; ++c) set[l][h](r, c) = 1;
    w.SetRules1(set);
    w.SetRules2(set);
}

}  // namespace

int main(int argc, char** argv) {
    UseOffscreenScreen();
    QApplication app(argc, argv);
    EnterBenchFolder();

    TGWin w;
    FillRules(w);
    w.chkDoubleCompases->setChecked(true);
    w.chkDoubleCompasesClick();
    TBoard& b = w.Board();

    const int draws = 20000;
    const double drawMs = Millis([&] {
        for (int i = 0; i < draws; ++i) b.Compas1(1 + i % 4, 1 + (i / 4) % 4).Draw();
    });
    std::printf("compass draws per ms on the board image: %.1f\n", draws / drawMs);

    const int refreshes = 2000;
    const double refreshMs = Millis([&] {
        for (int i = 0; i < refreshes; ++i) w.Cell(2, 3)->Refresh();
    });
    std::printf("one cell recomposed and flushed, microseconds: %.1f\n", 1000 * refreshMs / refreshes);

    const double moveMs = Millis([&] { w.TurnHandle(3, false, false); });
    std::printf("animated move against its 12 waits of 5 ms: %.3f\n", moveMs / 60.0);

    const double newGameMs = Millis([&] { w.NewGameButtonClick(); });
    std::printf("new game against its 780 ms of waits: %.3f\n", newGameMs / 780.0);

    const double instantMs = Millis([&] {
        for (int i = 0; i < 201; ++i) w.TurnHandle(1 + i % 16, i % 3 == 0, true);
    });
    std::printf("201 instant moves against one second: %.3f\n", instantMs / 1000.0);

    const double reangleMs = Millis([&] { w.Reangle(); });
    std::printf("re-angle against its 32 waits of 12 ms: %.3f\n", reangleMs / 384.0);

    // A drag: passes and time for a 3000-pixel jump, and one pass against its cell repaints.
    b.FDragStartX = 0;
    b.DragPixels = 0;
    b.DragAngle = 0;
    const long before = w.Panel1->RefreshCount();
    const double jumpMs = Millis([&] { b.SmoothTurn(5, 3000); });
    const long cellRepaints = w.Panel1->RefreshCount() - before;
    const long passes = cellRepaints / 16;
    std::printf("3000-pixel drag jump, passes: %ld\n", passes);
    std::printf("3000-pixel drag jump, ms: %.1f\n", jumpMs);
    std::printf("drag pass per cell repaint: %.3f\n", (jumpMs / passes) / (16 * refreshMs / refreshes));
    b.EndDrag(5);
    return 0;
}
