// Benchmarks of the rules editor as a player meets it, offscreen by default; with --x11 on
// the X server of DISPLAY. The program is built as its entry builds it, and nothing is
// timed before the main window is on the screen. Each line is one figure; a level step
// compares with one whole repaint of the page, and the openings with the 50 ms within
// which opening the editor should feel instant.
#include "editor/LevelEditor.h"
#include "BenchSupport.h"
#include "../tests/support/VariedRules.h"

namespace {

constexpr double AimMs = 50;

// Until the window is on the screen and painted.
void WaitExposed(QWidget& w) {
    while (!w.windowHandle() || !w.windowHandle()->isExposed()) QApplication::processEvents();
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    ChoosePlatform(argc, argv);
    QApplication app(argc, argv);
    EnterBenchFolder();
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));

    const TStartedProgram program = StartProgram();
    if (!program.Window) return 1;
    TGWin& w = *program.Window;
    // What start-up left for after the first paint: the dialog's hidden drawing, if it waits.
    const double after = Millis([] {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    });
    std::printf("events run just after the board's first paint, ms: %.1f\n", after);
    Settle();

    TLevelsEditDialog& d = *LevelsEditDialog;
    w.SetRules1(VariedRules(1));
    w.SetRules2(VariedRules(2));

    // The action's steps up to the dialog shown, both pages loaded and painted; the clock
    // starts once the game's own level change has reached the screen.
    std::vector<double> openings;
    for (int i = 0; i < 15; ++i) {
        w.SetLevel(1 + (i * 5) % 64);
        Settle();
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
        Settle();
    }
    std::printf("opening the editor, first, ms: %.1f\n", openings.front());
    std::printf("opening the editor, median of the next %zu, ms: %.1f\n", openings.size() - 1,
                Median({openings.begin() + 1, openings.end()}));
    std::printf("opening the editor, first, against the 50 ms aim: %.3f\n", openings.front() / AimMs);

    // One level step of the page shown, until it is on the screen, against the page
    // repainted whole: every control of it painted once and shown in one flush. (A repaint
    // of the page widget alone leaves out its opaque children, nearly all it shows.) The
    // two alternate.
    d.show();
    WaitExposed(d);
    Settle();
    TRulesEdFrame& page = *d.RulesEdFrame1;
    const QList<QWidget*> controls = page.findChildren<QWidget*>();
    std::vector<double> steps, wholes;
    for (int i = 0; i < 40; ++i) {
        const TMouseButton button = i % 2 ? TMouseButton::mbLeft : TMouseButton::mbRight;
        steps.push_back(Millis([&] {
            page.StaticText1MouseDown(page.StaticText1, button, 0, {});
            QApplication::processEvents();
        }));
        wholes.push_back(Millis([&] {
            page.update();
            for (QWidget* control : controls) control->update();
            QApplication::processEvents();
        }));
    }
    const double step = Median(steps), whole = Median(wholes);
    std::printf("one page level step, median, ms: %.2f\n", step);
    std::printf("one whole repaint of the page, median, ms: %.2f\n", whole);
    std::printf("one page level step against one whole repaint of the page: %.2f\n", step / whole);
    d.hide();
    delete cdm;
    delete program.Window;
    return 0;
}
