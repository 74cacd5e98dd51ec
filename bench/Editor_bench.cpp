// Benchmarks of the rules editor, offscreen by default; with --x11 on the X server of
// DISPLAY. Each line is one figure; the ratios compare with the 50 ms within which
// opening the editor and stepping a page's level should feel instant.
#include "editor/LevelEditor.h"
#include "game/MainForm.h"
#include "BenchSupport.h"

#include <QApplication>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double AimMs = 50;

// Neighbouring levels differ in every cell, so a level step rewrites every caption and
// most colours.
TRuleSet Varied(int seed) {
    TRuleSet set{};
    for (int l = 1; l <= 64; ++l)
        for (int h = 1; h <= 16; ++h)
            for (int r = 1; r <= 4; ++r)
                for (int c = 1; c <= 4; ++c)
                    set[l][h](r, c) = static_cast<std::int8_t>((seed + l * 7 + h + r * 4 + c) % 19 - 9);
    return set;
}

void WaitExposed(QWidget& w) {
    while (!w.windowHandle() || !w.windowHandle()->isExposed()) QApplication::processEvents();
    QApplication::processEvents();  // the first paint
}

}  // namespace

int main(int argc, char** argv) {
    ChoosePlatform(argc, argv);
    QApplication app(argc, argv);
    EnterBenchFolder();
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));

    TGWin w;
    WaitExposed(w);
    LevelsEditDialog = new TLevelsEditDialog(&w);
    TLevelsEditDialog& d = *LevelsEditDialog;
    w.SetRules1(Varied(1));
    w.SetRules2(Varied(2));

    // The action's steps up to the dialog shown, both pages loaded and painted.
    std::vector<double> openings;
    for (int i = 0; i < 15; ++i) {
        w.SetLevel(1 + i % 64);
        openings.push_back(Millis([&] {
            d.SetLevel(w.GetLevel());
            TRuleSet buffer;
            w.GetRules1(buffer);
            d.SetRules1(buffer);
            w.GetRules2(buffer);
            d.SetRules2(buffer);
            d.show();
            WaitExposed(d);
        }));
        d.hide();
        QApplication::processEvents();
    }
    std::printf("opening the editor, first, ms: %.1f\n", openings.front());
    std::printf("opening the editor, median of the next %zu, ms: %.1f\n", openings.size() - 1,
                Median({openings.begin() + 1, openings.end()}));
    std::printf("opening the editor, first, against the 50 ms aim: %.3f\n", openings.front() / AimMs);

    // One level step of the page shown: store, then show 16 matrices, every cell repainted.
    d.show();
    WaitExposed(d);
    TRulesEdFrame& page = *d.RulesEdFrame1;
    std::vector<double> steps;
    for (int i = 0; i < 40; ++i) {
        const TMouseButton button = i % 2 ? TMouseButton::mbLeft : TMouseButton::mbRight;
        steps.push_back(Millis([&] { page.StaticText1MouseDown(page.StaticText1, button, 0, {}); }));
    }
    std::printf("one page level step, median, ms: %.2f\n", Median(steps));
    std::printf("one page level step against the 50 ms aim: %.3f\n", Median(steps) / AimMs);
    return 0;
}
