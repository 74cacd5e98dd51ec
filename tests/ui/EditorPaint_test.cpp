// What the editor's changes bring to the screen: every change shows once events have run,
// and the captions and colours set in one handler make one paint of each changed cell.
#include "EditorFixture.h"

#include "editor/MatrixCopy.h"
#include "../support/SameImage.h"
#include "../support/VariedRules.h"

#include <QScreen>

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace {

// Counts the paints of every widget it watches, and the requests to bring a window up to
// date on the screen (each ends in one flush).
class TPaintLog : public QObject {
public:
    // Counts only; eventFilter returns false, so each watched widget still gets and paints its
    // events as before.
    void Watch(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++Paints[object];
        // UpdateRequest reaches the top-level widget, which is why the tests watch the dialog
        // itself.
        if (event->type() == QEvent::UpdateRequest) ++Flushes;
        return false;
    }
    int Total() const {
        int n = 0;
        for (const auto& [w, count] : Paints) n += count;
        return n;
    }
    // Lookups with operator[] put a zero entry for a widget never painted.
    std::map<QObject*, int> Paints;
    int Flushes = 0;
};

}  // namespace

class EditorPaintTest : public EditorTest {
protected:
    // What the dialog's window holds on the screen.
    QImage OnScreen() const {
        // Converted to RGB32 so two grabs compare by pixels whatever format the screen gives.
        return Dialog->screen()->grabWindow(Dialog->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Every control of the dialog painted anew.
    void RepaintAll() {
        // Updating every child and then running events paints the whole dialog anew, the reference
        // any change's image must equal.
        Dialog->update();
        for (QWidget* w : Dialog->findChildren<QWidget*>()) w->update();
        QApplication::processEvents();
    }

    std::vector<TStaticText*> Cells(TRulesEdFrame& page) const {
        std::vector<TStaticText*> cells;
        for (int h = 1; h <= 16; ++h)
            for (TStaticText* cell : Matrix(page, h).StaticText) cells.push_back(cell);
        return cells;
    }
};

// The opening full repaint makes the first before-image a complete picture.
TEST_F(EditorPaintTest, EveryChangeReachesTheScreenAsAFullRepaintShowsIt) {
    Open(5, VariedRules(1), VariedRules(2));
    RepaintAll();
    TRulesEdFrame& page = Page1();
    // The first 8-pixel move passes the 5-pixel drag threshold before the cursor goes to the
    // target.
    const auto drag = [this](QPoint from, QPoint to) {
        QTest::mousePress(DialogWindow(), Qt::LeftButton, {}, from);
        QTest::mouseMove(DialogWindow(), from + QPoint(0, 8));
        QTest::mouseMove(DialogWindow(), to);
        QTest::mouseRelease(DialogWindow(), Qt::LeftButton, {}, to);
    };
    // The stages run in turn on one dialog, each starting from what the previous one left on
    // screen.
    const std::pair<const char*, std::function<void()>> stages[] = {
        {"level step", [&] { QTest::mouseClick(DialogWindow(), Qt::RightButton, {}, Centre(page.StaticText1)); }},
        {"matrix copy", [&] { drag(Strip(Matrix(page, 2)), Centre(Matrix(page, 7).Cell(2, 2))); }},
        {"cell click",
         [&] { QTest::mouseClick(DialogWindow(), Qt::LeftButton, {}, Centre(Matrix(page, 11).Cell(3, 2))); }},
        {"new rules", [&] { Dialog->SetRules1(VariedRules(5)); }},
        {"level step down by ten", [&] {
             QTest::mouseClick(DialogWindow(), Qt::LeftButton, Qt::ShiftModifier, Centre(page.StaticText1));
         }},
    };
    for (const auto& [name, change] : stages) {
        SCOPED_TRACE(name);
        const QImage before = OnScreen();
        change();
        QApplication::processEvents();
        const QImage shown = OnScreen();
        EXPECT_FALSE(SameImage(shown, before)) << "the stage shows no change at all";
        // If a full repaint still altered the image, some part of the change had not been painted.
        RepaintAll();
        EXPECT_TRUE(SameImage(OnScreen(), shown));
    }
}

TEST_F(EditorPaintTest, ChangesOfOneHandlerPaintEachChangedCellOnceInOneFlush) {
    const TRuleSet set = VariedRules(1);
    TRuleSet oneCellOff = set;
    // Level 5, handle 9, cell (2, 3) set to 100: the one cell the last case expects to change.
    oneCellOff[5][9](2, 3) = 100;
    struct Case {
        const char* Name;
        int Level;
        std::function<void(TRulesEdFrame&)> Change;
        int Changed;  // cells whose caption or colour the change alters
    };
    const Case cases[] = {
        {"level step", 5, [](TRulesEdFrame& p) { p.StaticText1MouseDown(p.StaticText1, TMouseButton::mbRight, 0, {}); },
         256},
        {"level step at the bound", 1,
         [](TRulesEdFrame& p) { p.StaticText1MouseDown(p.StaticText1, TMouseButton::mbLeft, 0, {}); }, 0},
        {"cell click", 5,
         [](TRulesEdFrame& p) { Matrix(p, 3).EdMouseDown(Matrix(p, 3).Cell(4, 1), TMouseButton::mbLeft, 0, {}); }, 1},
        {"matrix copy", 5, [](TRulesEdFrame& p) { p.CopyMatrix(&Matrix(p, 1), &Matrix(p, 14)); }, 16},
        {"the same rules again", 5, [&set](TRulesEdFrame& p) { p.SetRules(set); }, 0},
        {"rules that differ in one cell", 5, [&oneCellOff](TRulesEdFrame& p) { p.SetRules(oneCellOff); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(c.Level, set, set);
        // Runs the paints that Open queued, so the log starts with nothing pending.
        QApplication::processEvents();
        TRulesEdFrame& page = Page1();
        const std::vector<TStaticText*> cells = Cells(page);
        std::map<TStaticText*, std::pair<QString, std::optional<TColor>>> was;
        TPaintLog log;
        log.Watch(Dialog);
        log.Watch(page.StaticText1);
        for (TStaticText* cell : cells) {
            was[cell] = {cell->Caption(), cell->Color()};
            log.Watch(cell);
        }
        const QString level = page.StaticText1->Caption();

        c.Change(page);
        // A handler only schedules paints; any paint counted here happened inside it.
        EXPECT_EQ(log.Total(), 0) << "painted before events ran";
        QApplication::processEvents();

        int changed = 0;
        std::string wrong;  // the cells painted other than once if changed, never if not
        for (TStaticText* cell : cells) {
            const bool differs = was[cell] != std::pair(cell->Caption(), cell->Color());
            changed += differs;
            // A changed cell must paint exactly once and an unchanged one never.
            if (log.Paints[cell] != (differs ? 1 : 0))
                wrong += " handle " + std::to_string(HandleOf(TagOf(OwnerOf(OwnerOf(cell))), TagOf(OwnerOf(cell)))) +
                         " cell " + std::to_string(TagOf(cell)) + ": " + std::to_string(log.Paints[cell]) + ";";
        }
        EXPECT_EQ(changed, c.Changed);
        EXPECT_EQ(wrong, "");
        // The level caption paints once if it changed, as after a level step, and not at all
        // otherwise.
        EXPECT_EQ(log.Paints[page.StaticText1], page.StaticText1->Caption() != level ? 1 : 0);
        // All of one handler's paints go out in a single flush, and none when nothing on screen
        // changed.
        EXPECT_EQ(log.Flushes, c.Changed > 0 || page.StaticText1->Caption() != level ? 1 : 0);
        // Hidden so the next case's Open shows the dialog afresh.
        Dialog->hide();
    }
}
