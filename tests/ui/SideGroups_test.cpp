// Side groups: whole sides and single matrices dropped on a side, by real mouse events
// through the editor dialog's window.
#include "EditorFixture.h"

#include "pieces/Colors.h"

#include <vector>

namespace {

constexpr int Level = 7;

// A matrix with one value at one cell and 0 elsewhere.
struct TMarker {
    int Value, Row, Column;
};

TRuleMatrix MatrixOf(TMarker m) {
    TRuleMatrix matrix{};
    matrix(m.Row, m.Column) = static_cast<std::int8_t>(m.Value);
    return matrix;
}

// Each handle's matrix holds its own number on its own line, one cell in from its side.
const TMarker Markers[17] = {
    {},
    {1, 1, 2},   {2, 2, 2},   {3, 3, 2},   {4, 4, 2},    // left
    {5, 1, 3},   {6, 2, 3},   {7, 3, 3},   {8, 4, 3},    // right
    {9, 2, 1},   {10, 2, 2},  {11, 2, 3},  {12, 2, 4},   // top
    {13, 3, 1},  {14, 3, 2},  {15, 3, 3},  {16, 3, 4},   // bottom
};

TRuleSet MarkedSet() {
    TRuleSet set{};
    for (int h = 1; h <= 16; ++h) set[Level][h] = MatrixOf(Markers[h]);
    return set;
}

}  // namespace

class SideGroupTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Open(Level, MarkedSet(), {});
    }

    void TearDown() override {
        EXPECT_FALSE(TDragManager::Instance().Dragging());
        EditorTest::TearDown();
    }

    TRulesEdFrame& Page() const { return Page1(); }
    std::vector<TSideGroup*> Groups() const {
        return {Page().VertEd1, Page().VertEd2, Page().HorEd1, Page().HorEd2};
    }

    // A point of a group's panel beside its four matrices: where a press drags the side.
    QPoint GroupStrip(const TSideGroup& g) const {
        const QRect m = g.EdMx1->geometry().united(g.EdMx4->geometry());
        const QRect p = g.pnlBrd->rect();
        const QPoint local = m.bottom() < p.bottom() - 10 ? QPoint(p.center().x(), (m.bottom() + p.bottom()) / 2)
                             : m.top() > 10               ? QPoint(p.center().x(), m.top() / 2)
                             : m.right() < p.right() - 10 ? QPoint((m.right() + p.right()) / 2, p.center().y())
                                                          : QPoint(m.left() / 2, p.center().y());
        return In(g.pnlBrd, local);
    }

    QObject* ControlAt(QPoint inDialog) const {
        return TDragManager::ControlAtGlobal(Dialog->mapToGlobal(inDialog));
    }

    void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(DialogWindow(), b, {}, p); }
    void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(DialogWindow(), b, {}, p); }
    void MoveTo(QPoint p) { QTest::mouseMove(DialogWindow(), p); }

    static Qt::CursorShape Cursor() {
        const QCursor* c = QApplication::overrideCursor();
        return c ? c->shape() : Qt::ArrowCursor;
    }

    // The matrices of the level shown, as the page would hand them out.
    TLevelRules Shown() const {
        TRuleSet set;
        Dialog->GetRules1(set);
        return set[Level];
    }

    void ExpectUnchanged() {
        const TLevelRules shown = Shown();
        for (int h = 1; h <= 16; ++h) EXPECT_EQ(shown[h], MatrixOf(Markers[h])) << "handle " << h;
    }

    void ExpectAllAtRest() {
        for (TSideGroup* g : Groups()) {
            EXPECT_EQ(g->pnlBrd->Color(), clGroupPanel) << "group " << g->Tag();
            for (TEdMx* m : g->Matrices())
                EXPECT_EQ(m->pnlMX->Color(), clMatrixPanel) << "group " << g->Tag() << ", place " << m->Tag();
        }
        EXPECT_FALSE(TDragManager::Instance().Dragging());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
};

TEST_F(SideGroupTest, StripsFaceTheBoardAndTakeTheGroupsOwnPresses) {
    const QPoint board = Centre(Page().Shape17);
    const auto distance = [board](QPoint p) { return (p - board).manhattanLength(); };
    for (TSideGroup* g : Groups()) {
        SCOPED_TRACE(testing::Message() << "group " << g->Tag());
        const QPoint strip = GroupStrip(*g);
        EXPECT_EQ(ControlAt(strip), g->pnlBrd);
        const QRect matrices = g->EdMx1->geometry().united(g->EdMx4->geometry());
        EXPECT_LT(distance(strip), distance(In(g->pnlBrd, matrices.center())));
    }
}

// A drag from a matrix's strip or a group's strip onto a group's strip, and the four
// matrices of the target group afterwards (value, row, column of each place's one
// non-zero cell). Every other group stays as it was.
struct DropCase {
    const char* Name;
    int SourceHandle;   // a matrix, or 0 for a whole group
    int SourceGroup;    // when SourceHandle is 0
    int TargetGroup;
    Qt::MouseButton Button;
    TMarker Expected[4];
};

TEST_F(SideGroupTest, DropsOnAGroupCopyThroughTheTransforms) {
    const DropCase cases[] = {
        {"matrix on its own group: its place keeps it, the others get copies", 2, 0, 1, Qt::LeftButton,
         {{2, 1, 2}, {2, 2, 2}, {2, 3, 2}, {2, 4, 2}}},
        {"matrix on another group: all four places", 2, 0, 4, Qt::RightButton,
         {{2, 3, 1}, {2, 3, 2}, {2, 3, 3}, {2, 3, 4}}},
        {"row on a column: place k to place k", 0, 3, 2, Qt::LeftButton,
         {{9, 1, 3}, {10, 2, 3}, {11, 3, 3}, {12, 4, 3}}},
        {"column on a row: place k to place k", 0, 1, 4, Qt::RightButton,
         {{1, 3, 1}, {2, 3, 2}, {3, 3, 3}, {4, 3, 4}}},
        {"group on itself: nothing changes", 0, 4, 4, Qt::LeftButton,
         {{13, 3, 1}, {14, 3, 2}, {15, 3, 3}, {16, 3, 4}}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Dialog->SetRules1(MarkedSet());
        TSideGroup* target = Groups()[c.TargetGroup - 1];
        TSideGroup* sourceGroup = c.SourceHandle ? nullptr : Groups()[c.SourceGroup - 1];
        const QPoint from = c.SourceHandle ? Strip(Matrix(Page(), c.SourceHandle)) : GroupStrip(*sourceGroup);
        const QPoint to = GroupStrip(*target);

        Press(from, c.Button);
        MoveTo(from + QPoint(6, 0));
        MoveTo(to);
        // Lit unless it is the dragged group's own panel, and accepted either way.
        EXPECT_EQ(target->pnlBrd->Color(), target == sourceGroup ? clGroupPanelDrag : clGroupPanelTarget);
        EXPECT_EQ(Cursor(), c.SourceHandle ? Qt::BitmapCursor : Qt::DragMoveCursor);
        Release(to, c.Button);

        const TLevelRules shown = Shown();
        for (int g = 1; g <= 4; ++g)
            for (int p = 1; p <= 4; ++p) {
                const int h = (g - 1) * 4 + p;
                const TRuleMatrix expected =
                    g == c.TargetGroup ? MatrixOf(c.Expected[p - 1]) : MatrixOf(Markers[h]);
                EXPECT_EQ(shown[h], expected) << "handle " << h;
                EXPECT_EQ(Matrix(Page(), h).FMatrix, expected) << "handle " << h << " as shown";
            }
        ExpectAllAtRest();
    }
}

TEST_F(SideGroupTest, GroupDragLightsOthersOnTheWayAndDropsOnRelease) {
    TSideGroup& source = *Page().VertEd1;
    TSideGroup& target = *Page().HorEd1;
    const QPoint from = GroupStrip(source);
    Press(from);
    EXPECT_EQ(source.pnlBrd->Color(), clGroupPanelDrag);
    EXPECT_EQ(TVertEd::VertDragPanel, source.pnlBrd);
    // Over its own strip the dragged group does not light up, and is accepted.
    MoveTo(from + QPoint(0, 40));
    EXPECT_EQ(source.pnlBrd->Color(), clGroupPanelDrag);
    EXPECT_EQ(Cursor(), Qt::DragMoveCursor);
    // A matrix lights up but refuses a group.
    TEdMx& matrix = Matrix(Page(), 10);
    MoveTo(Centre(matrix.Cell(3, 3)));
    EXPECT_EQ(matrix.pnlMX->Color(), clMatrixPanelTarget);
    EXPECT_EQ(Cursor(), Qt::ForbiddenCursor);
    // Another group's strip lights up and accepts; leaving it puts it back at rest.
    MoveTo(GroupStrip(target));
    EXPECT_EQ(matrix.pnlMX->Color(), clMatrixPanel);
    EXPECT_EQ(target.pnlBrd->Color(), clGroupPanelTarget);
    EXPECT_EQ(Cursor(), Qt::DragMoveCursor);
    MoveTo(In(Page().EditPanel, {60, 30}));
    EXPECT_EQ(target.pnlBrd->Color(), clGroupPanel);
    EXPECT_EQ(Cursor(), Qt::ForbiddenCursor);
    MoveTo(GroupStrip(target) + QPoint(30, 0));
    EXPECT_EQ(target.pnlBrd->Color(), clGroupPanelTarget);
    Release(GroupStrip(target) + QPoint(30, 0));

    // Left place k to top place k: the marker on each handle's own line.
    const TLevelRules shown = Shown();
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(shown[8 + k], MatrixOf({k, 2, k})) << "place " << k;
    ExpectAllAtRest();
}

TEST_F(SideGroupTest, EscEndsAGroupDragWithoutCopying) {
    Press(GroupStrip(*Page().HorEd2), Qt::RightButton);
    MoveTo(GroupStrip(*Page().VertEd2));
    EXPECT_EQ(Page().HorEd2->pnlBrd->Color(), clGroupPanelDrag);
    EXPECT_EQ(Page().VertEd2->pnlBrd->Color(), clGroupPanelTarget);
    QTest::keyClick(DialogWindow(), Qt::Key_Escape);
    EXPECT_TRUE(Dialog->isVisible());  // Esc ended the drag, not the dialog
    EXPECT_TRUE(Boxes.empty());
    Release(GroupStrip(*Page().VertEd2), Qt::RightButton);
    ExpectUnchanged();
    ExpectAllAtRest();
}

TEST_F(SideGroupTest, PressReleasedWithinFivePixelsCopiesNothing) {
    // The strip of a row, the gap between its first two matrices, the margin of a column.
    const TSideGroup& row = *Page().HorEd1;
    const QPoint gap = In(row.pnlBrd, {row.EdMx1->geometry().right() + 1, 50});
    const TSideGroup& column = *Page().VertEd1;
    const QPoint margin = In(column.pnlBrd, {column.EdMx1->x() + 50, 1});
    struct Row {
        const char* Name;
        QPoint From;
        const TSideGroup* Group;
        Qt::MouseButton Button;
    };
    const Row rows[] = {
        {"strip", GroupStrip(row), &row, Qt::LeftButton},
        {"gap between matrices", gap, &row, Qt::RightButton},
        {"margin", margin, &column, Qt::LeftButton},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        ASSERT_EQ(ControlAt(r.From), r.Group->pnlBrd);
        Press(r.From, r.Button);
        MoveTo(r.From + QPoint(4, -4));
        EXPECT_EQ(r.Group->pnlBrd->Color(), clGroupPanelDrag);
        Release(r.From + QPoint(4, -4), r.Button);
        ExpectUnchanged();
        ExpectAllAtRest();
    }
}

TEST_F(SideGroupTest, GroupReleasedWhereNoGroupPanelIsCopiesNothing) {
    const TSideGroup& top = *Page().HorEd1;
    struct Row {
        const char* Name;
        QPoint At;
        QObject* Expected;  // the control there
    };
    const Row rows[] = {
        {"a matrix", Centre(Matrix(Page(), 14).Cell(1, 1)), Matrix(Page(), 14).Cell(1, 1)},
        {"a matrix's strip", Strip(Matrix(Page(), 6)), Matrix(Page(), 6).pnlMX},
        {"the page's background", In(Page().EditPanel, {60, 30}), Page().EditPanel},
        {"a group frame beside its panel", In(&top, {top.pnlBrd->width() + 5, 60}), Page().HorEd1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        ASSERT_EQ(ControlAt(r.At), r.Expected);
        const QPoint from = GroupStrip(*Page().VertEd2);
        Press(from);
        MoveTo(from + QPoint(-6, 0));
        MoveTo(r.At);
        EXPECT_EQ(Cursor(), Qt::ForbiddenCursor);
        Release(r.At);
        ExpectUnchanged();
        ExpectAllAtRest();
    }
}
