// What the benchmarks share: the platform, wall time in milliseconds, medians, a scratch
// working folder in which every message box answers itself, and the program's start.
#pragma once

#include "game/Common.h"
#include "game/MainForm.h"
#include "platform/Dialogs.h"
#include "../tests/support/OffscreenScreen.h"

#include <QApplication>
#include <QByteArray>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

// Call before QApplication exists: offscreen by default, the X server of DISPLAY with --x11.
inline void ChoosePlatform(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--x11") == 0) qputenv("QT_QPA_PLATFORM", "xcb");
    UseOffscreenScreen();
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename F>
double Millis(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline void EnterBenchFolder() {
    const auto dir = std::filesystem::temp_directory_path() / "vortilane-bench";
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    SetDialogHook([](TDialogKind, const QString&) { return TDialogAnswer::Ok; });
}

// Runs the events that are pending or come within ms, timers included.
inline void Settle(int ms = 30) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Milliseconds since the kernel started this process, so that loading and static set-up
// count. The kernel keeps the start in clock ticks (10 ms on most systems), rounded down:
// the figure may be up to one tick long.
inline double MillisSinceProcessStart() {
    std::ifstream file("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The fields after the command's name, which may hold blanks, start with the third.
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i) fields >> field;  // the 22nd: the start, in ticks since boot
    const double startMs = std::stod(field) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - startMs;
}

struct TStartedProgram {
    TGWin* Window = nullptr;  // null when the board was not painted within 10 s
    double StartupMs = 0;     // from the process's start to the board's first paint
};

// Builds the program as its entry does and runs events until the board has been painted
// on the screen, one round at a time, so that what comes after the first paint is not
// timed with it.
inline TStartedProgram StartProgram() {
    struct TPaintSeen : QObject {
        bool Seen = false;
        bool eventFilter(QObject*, QEvent* event) override {
            Seen = Seen || event->type() == QEvent::Paint;
            return false;
        }
    } paint;
    TGWin* w = CreateModules();
    w->Panel1->installEventFilter(&paint);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Until the window is mapped the repaints reach nothing and would time too well.
    while (!(w->windowHandle()->isExposed() && paint.Seen)) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "the window was not exposed within 10 s\n");
            return {};
        }
        QCoreApplication::processEvents();
    }
    const double startup = MillisSinceProcessStart();
    w->Panel1->removeEventFilter(&paint);
    return {w, startup};
}
