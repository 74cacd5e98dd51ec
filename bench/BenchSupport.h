// What the benchmarks share: wall time in milliseconds, and a scratch working folder in
// which every message box answers itself.
#pragma once

#include "platform/Dialogs.h"

#include <chrono>
#include <filesystem>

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
