// The main window with its editor dialog, driven by real mouse events through the
// dialog's own window.
#pragma once

#include "WindowFixture.h"

#include "editor/LevelEditor.h"
#include "game/Common.h"

#include <QWindow>

#include <ostream>

class EditorTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Dialog = new TLevelsEditDialog(Win.get());  // goes with the window
        LevelsEditDialog = Dialog;
        Module = std::make_unique<Tcdm>();
        Win->BindActions(*Module);
        Boxes.clear();
    }

    void TearDown() override {
        Module.reset();
        WindowTest::TearDown();
    }

    TRulesEdFrame& Page1() const { return *Dialog->RulesEdFrame1; }
    TRulesEdFrame& Page2() const { return *Dialog->RulesEdFrame2; }

    // The matrix frame of a handle, by the page's own groups.
    static TEdMx& Matrix(TRulesEdFrame& page, int handle) {
        const int group = (handle - 1) / 4 + 1, place = (handle - 1) % 4 + 1;
        switch (group) {
            case 1: return *page.VertEd1->Matrix(place);
            case 2: return *page.VertEd2->Matrix(place);
            case 3: return *page.HorEd1->Matrix(place);
            default: return *page.HorEd2->Matrix(place);
        }
    }

    // Loads the pages as the editor action does and shows the dialog without a modal run.
    void Open(int level, const TRuleSet& set1, const TRuleSet& set2) {
        Dialog->SetLevel(level);
        Dialog->SetRules1(set1);
        Dialog->SetRules2(set2);
        Dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog));
    }

    QWindow* DialogWindow() const { return Dialog->windowHandle(); }
    // A point of a control in the dialog's window.
    QPoint In(const QWidget* control, QPoint local) const { return control->mapTo(Dialog, local); }
    QPoint Centre(const QWidget* control) const { return In(control, control->rect().center()); }
    // A point on a matrix's panel strip, beside its cells.
    QPoint Strip(const TEdMx& m) const {
        const QRect cells = m.Cell(1, 1)->geometry().united(m.Cell(4, 4)->geometry());
        const QRect panel = m.pnlMX->rect();
        const QPoint p = cells.right() < panel.right() - 10   ? QPoint(panel.right() - 8, panel.center().y())
                         : cells.bottom() < panel.bottom() - 10 ? QPoint(panel.center().x(), panel.bottom() - 8)
                         : cells.left() > 10                    ? QPoint(8, panel.center().y())
                                                                : QPoint(panel.center().x(), 8);
        return In(m.pnlMX, p);
    }

    TLevelsEditDialog* Dialog = nullptr;
    std::unique_ptr<Tcdm> Module;
};

// A failed comparison shows the matrix as its rows.
inline void PrintTo(const TRuleMatrix& m, std::ostream* os) {
    for (int r = 1; r <= 4; ++r) {
        *os << (r == 1 ? "{" : " ");
        for (int c = 1; c <= 4; ++c) *os << int{m(r, c)} << (c < 4 ? "," : "");
        *os << (r < 4 ? ";" : "}");
    }
}

// A 4 x 4 matrix written as rows.
inline TRuleMatrix Rows(std::initializer_list<std::initializer_list<int>> rows) {
    TRuleMatrix m;
    int r = 1;
    for (const auto& row : rows) {
        int c = 1;
        for (int v : row) m(r, c++) = static_cast<std::int8_t>(v);
        ++r;
    }
    return m;
}

// Every matrix of a set tells its level and handle: cell (1, 1) holds the level and
// cell (4, 4) the handle, times sign (so the two sets differ).
inline TRuleSet Labelled(int sign) {
    TRuleSet set{};
    for (int l = 1; l <= 64; ++l)
        for (int h = 1; h <= 16; ++h) {
            set[l][h](1, 1) = static_cast<std::int8_t>(sign * l);
            set[l][h](4, 4) = static_cast<std::int8_t>(sign * h);
        }
    return set;
}

// How often the editor asked "Сохранить изменения ?" among the boxes a test answered.
template <class TBoxes>
int SaveQuestions(const TBoxes& boxes) {
    int n = 0;
    for (const auto& b : boxes)
        if (b.Kind == TDialogKind::YesNoCancel && b.Text == QStringLiteral("Сохранить изменения ?")) ++n;
    return n;
}
