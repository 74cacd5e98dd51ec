// What the benchmarks share: the platform, wall time in milliseconds, medians, and a
// scratch working folder in which every message box answers itself.
#pragma once

#include "platform/Dialogs.h"
#include "../tests/support/OffscreenScreen.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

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
