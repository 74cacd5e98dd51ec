// Benchmarks of the board as a player sees it: nothing is timed before the window is
// exposed and painted. Each line is one figure; the ratios compare the wall time with
// the waits the program must spend anyway (its animation delays).
// Offscreen by default; with --x11 (or QT_QPA_PLATFORM=xcb) on the X server of DISPLAY.
#include "game/MainForm.h"
#include "pieces/Rotators.h"
#include "BenchSupport.h"

#include <QApplication>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The median of n timings of f, each until what it drew is on the screen: that is when
// events next run.
template <typename F>
double MedianMillis(int n, F&& f) {
    std::vector<double> times;
    for (int i = 0; i < n; ++i)
        times.push_back(Millis([&] {
            f();
            QCoreApplication::processEvents();
        }));
    return Median(times);
}

// Every handle turns every compass of both layers by one eighth on every level.
void FillRules(TGWin& w) {
    TRuleSet set{};
    for (int l = 1; l <= 64; ++l)
        for (int h = 1; h <= 16; ++h)
            for (int r = 1; r <= 4; ++r)
                for (int c = 1; c <= 4; ++c) set[l][h](r, c) = 1;
    w.SetRules1(set);
    w.SetRules2(set);
}

double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ChoosePlatform(argc, argv);
    QApplication app(argc, argv);
    EnterBenchFolder();

    // Built as the program builds itself, the editor dialog and the action module included.
    const TStartedProgram program = StartProgram();
    if (!program.Window) return 1;
    TGWin& w = *program.Window;
    const double residentMiB = ResidentMiB();
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("start-up from the process's start to the first paint of the board, ms: %.1f\n",
                program.StartupMs);
    std::printf("resident memory after start-up, MiB: %.1f\n", residentMiB);

    TRuleSet startRules1, startRules2;
    w.GetRules1(startRules1);
    w.GetRules2(startRules2);
    FillRules(w);
    w.chkDoubleCompases->setChecked(true);
    w.chkDoubleCompasesClick();
    QCoreApplication::processEvents();
    TBoard& b = w.Board();

    // Steady: between a quarter and a half turn from up, no row, column or board is solved.
    w.TurnHandle(3, false, false);
    w.TurnHandle(3, false, false);
    const double steady = MedianMillis(
        9, [&, i = 0]() mutable { w.TurnHandle(3, (i++ % 2) == 0, false); });
    std::printf("animated move, steady, against its 12 waits of 5 ms: %.3f\n", steady / 60.0);

    // From solved and back: every move switches the board's colours and bars.
    w.ResetButtonClick();
    const double switching = MedianMillis(
        8, [&, i = 0]() mutable { w.TurnHandle(3, (i++ % 2) == 1, false); });
    std::printf("animated move, switching colours, against its 12 waits of 5 ms: %.3f\n", switching / 60.0);

    const double reangle = MedianMillis(3, [&] { w.Reangle(); });
    std::printf("re-angle against its 32 waits of 12 ms: %.3f\n", reangle / 384.0);

    const double newGame = MedianMillis(3, [&] { w.NewGameButtonClick(); });
    std::printf("new game against its 780 ms of waits: %.3f\n", newGame / 780.0);

    const double instant = MedianMillis(3, [&] {
        for (int i = 0; i < 201; ++i) w.TurnHandle(1 + i % 16, i % 3 == 0, true);
    });
    std::printf("201 instant moves against one second: %.3f\n", instant / 1000.0);
    w.RefreshBoard();

    // One pass of a drag: a target this close is reached in a single pass of 16 cell repaints.
    b.FDragStartX = 0;
    b.DragPixels = 0;
    b.DragAngle = 0;
    const long before = w.Panel1->RefreshCount();
    const double pass = MedianMillis(
        41, [&, i = 0]() mutable { b.SmoothTurn(5, 0.01 * (++i % 2)); });
    const long cellRepaints = (w.Panel1->RefreshCount() - before) / 41;
    std::printf("one drag pass (%ld cell repaints), ms: %.3f\n", cellRepaints, pass);
    b.EndDrag(5);

    // The rules the game starts with turn one row, column or diagonal a handle: most cells
    // stand still during an instant move.
    w.SetRules1(startRules1);
    w.SetRules2(startRules2);
    const double newGameStartRules = MedianMillis(3, [&] { w.NewGameButtonClick(); });
    std::printf("new game with the starting rules against its 780 ms of waits: %.3f\n", newGameStartRules / 780.0);
    return 0;
}
