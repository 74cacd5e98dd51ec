// The matrix drag and the side-group drag start only once the cursor has moved 5 pixels
// from the press: presses on the very edge of a strip, moved 4 or 5 pixels onto the
// neighbouring target, by real mouse events through the editor dialog's window.
#include "EditorFixture.h"

#include "pieces/Colors.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int Level = 3;

// A press on a source's panel as close to a neighbouring target as it reaches, moved
// straight towards it.
struct EdgeCase {
    const char* Name;
    TPanel* Source;
    TPanel* Target;
    QPoint Direction;          // one pixel towards Target
    std::vector<int> Changed;  // the handles that a drop on Target changes
};

// The pixel of r furthest along direction, on the line through along.
QPoint EdgeOf(QRect r, QPoint direction, QPoint along) {
    if (direction.x() > 0) return {r.right(), along.y()};
    if (direction.x() < 0) return {r.left(), along.y()};
    if (direction.y() > 0) return {along.x(), r.bottom()};
    return {along.x(), r.top()};
}

TEdMx* MatrixOf(TPanel* panel) { return qobject_cast<TEdMx*>(panel->parent()); }

}  // namespace

class DragThresholdTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Open(Level, Labelled(1), {});
    }

    void TearDown() override {
        EXPECT_FALSE(TDragManager::Instance().Dragging());
        EditorTest::TearDown();
    }

    TRulesEdFrame& Page() const { return Page1(); }

    QObject* ControlAt(QPoint inDialog) const { return TDragManager::ControlAtGlobal(Dialog->mapToGlobal(inDialog)); }

    QRect Rect(const QWidget* w) const { return {In(w, {0, 0}), w->size()}; }

    // On a line through a matrix's strip: a matrix pressed on its last pixel towards the
    // target, a group on the pixel of its panel just before its matrix.
    QPoint From(const EdgeCase& c) const {
        TEdMx* source = MatrixOf(c.Source);
        const QPoint along = Strip(*(source ? source : MatrixOf(c.Target)));
        return source ? EdgeOf(Rect(c.Source), c.Direction, along)
                      : EdgeOf(Rect(c.Target), -c.Direction, along) - c.Direction;
    }

    std::vector<TPanel*> Panels() const {
        std::vector<TPanel*> all;
        const TSideGroup* groups[] = {Page().VertEd1, Page().VertEd2, Page().HorEd1, Page().HorEd2};
        for (const TSideGroup* g : groups) {
            all.push_back(g->pnlBrd);
            for (TEdMx* m : g->Matrices()) all.push_back(m->pnlMX);
        }
        return all;
    }

    // Every panel at rest but the pressed one, and no drag cursor.
    void ExpectNothingLit(TPanel* pressed) {
        for (TPanel* p : Panels()) {
            if (p == pressed) continue;
            EXPECT_EQ(p->Color(), MatrixOf(p) ? clMatrixPanel : clGroupPanel)
                << p->parent()->metaObject()->className() << " at " << Rect(p).x() << ", " << Rect(p).y();
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    TLevelRules Shown() const {
        TRuleSet set;
        Dialog->GetRules1(set);
        return set[Level];
    }
};

TEST_F(DragThresholdTest, FourPixelsOntoANeighbourIsNoDragAndFiveAre) {
    TSideGroup& left = *Page().VertEd1;
    TSideGroup& top = *Page().HorEd1;
    const EdgeCase cases[] = {
        {"matrix onto the next matrix of its column", left.EdMx1->pnlMX, left.EdMx2->pnlMX, {0, 1}, {2}},
        {"matrix onto the next matrix of its row", top.EdMx1->pnlMX, top.EdMx2->pnlMX, {1, 0}, {10}},
        {"matrix onto its group's strip", left.EdMx3->pnlMX, left.pnlBrd, {1, 0}, {1, 2, 4}},
        {"column onto one of its matrices", left.pnlBrd, left.EdMx2->pnlMX, {-1, 0}, {}},
        {"row onto one of its matrices", top.pnlBrd, top.EdMx3->pnlMX, {0, -1}, {}},
    };
    const TLevelRules before = Shown();
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QPoint from = From(c);
        ASSERT_EQ(ControlAt(from), c.Source);
        ASSERT_EQ(ControlAt(from + 4 * c.Direction), c.Target);
        ASSERT_EQ(ControlAt(from + 5 * c.Direction), c.Target);

        // 4 pixels, released there: no drag.
        QTest::mousePress(DialogWindow(), Qt::LeftButton, {}, from);
        QTest::mouseMove(DialogWindow(), from + 4 * c.Direction);
        ExpectNothingLit(c.Source);
        QTest::mouseRelease(DialogWindow(), Qt::LeftButton, {}, from + 4 * c.Direction);
        ExpectNothingLit(nullptr);
        EXPECT_EQ(Shown(), before);

        // 5 pixels: a drag, with the target lit and the drop made.
        QTest::mousePress(DialogWindow(), Qt::LeftButton, {}, from);
        QTest::mouseMove(DialogWindow(), from + 5 * c.Direction);
        EXPECT_EQ(c.Target->Color(), MatrixOf(c.Target) ? clMatrixPanelTarget : clGroupPanelTarget);
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        QTest::mouseRelease(DialogWindow(), Qt::LeftButton, {}, from + 5 * c.Direction);
        ExpectNothingLit(nullptr);
        const TLevelRules after = Shown();
        for (int h = 1; h <= 16; ++h) {
            const bool changed = std::find(c.Changed.begin(), c.Changed.end(), h) != c.Changed.end();
            EXPECT_EQ(after[h] != before[h], changed) << "handle " << h;
        }
        Dialog->SetRules1(Labelled(1));
    }
}
