// Matrix frames: cell stepping and the matrix drag, by real mouse events through the
// editor dialog's window.
#include "EditorFixture.h"

#include "pieces/Colors.h"

namespace {

// One press on a cell: the value it starts from, a button pressed first and kept down (or
// NoButton), the button clicked with its modifiers, whether it is a double click, and the value
// the cell must end on.
struct StepCase {
    const char* Name;
    int Start;
    Qt::MouseButton Held;  // pressed on the cell first and kept down, or NoButton
    Qt::MouseButton Button;
    Qt::KeyboardModifiers Modifiers;
    bool Double;
    int Expected;
};

// The colour a cell must show for its value, by sign only: 127 and 1 both give the positive
// colour, -128 the negative one, 0 the zero one.
TColor SignColor(int v) { return v > 0 ? clCellPositive : v < 0 ? clCellNegative : clCellZero; }

}  // namespace

TEST_F(EditorTest, CellPressesStepByButtonWrapAndIgnoreModifiers) {
    const StepCase cases[] = {
        {"right on 127 wraps", 127, Qt::NoButton, Qt::RightButton, {}, false, -128},
        {"left on -128 wraps", -128, Qt::NoButton, Qt::LeftButton, {}, false, 127},
        {"left on 1", 1, Qt::NoButton, Qt::LeftButton, {}, false, 0},
        {"right on -1", -1, Qt::NoButton, Qt::RightButton, {}, false, 0},
        {"shift", 5, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier, false, 5},
        {"alt", 5, Qt::NoButton, Qt::RightButton, Qt::AltModifier, false, 5},
        {"ctrl", 5, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier, false, 5},
        {"middle", 5, Qt::NoButton, Qt::MiddleButton, {}, false, 5},
        {"left while middle held", 5, Qt::MiddleButton, Qt::LeftButton, {}, false, 5},
        {"left while right held", 5, Qt::RightButton, Qt::LeftButton, {}, false, 5},  // +1, then -1
        {"double click", 0, Qt::NoButton, Qt::LeftButton, {}, true, -2},
    };
    // Empty rule sets, so every cell starts at 0; handle 6 is group (6-1)/4+1 = 2, place (6-1)%4+1
    // = 2, the second matrix of VertEd2.
    Open(1, {}, {});
    TEdMx& m = Matrix(Page1(), 6);
    TStaticText* cell = m.Cell(2, 3);
    const QPoint at = Centre(cell);
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The whole matrix is cleared each case, so the check on (2, 2) below sees only what this
        // case's presses did, and ShowValues and ShowColors bring the captions and colours in line
        // with the start value before the click.
        m.FMatrix = {};
        m.FMatrix(2, 3) = static_cast<std::int8_t>(c.Start);
        m.ShowValues();
        m.ShowColors();
        // A held button is pressed on the same cell before the click and released after it, so the
        // expected value covers every press of the case, as in "left while right held", where 5
        // goes up one and back down.
        if (c.Held != Qt::NoButton) QTest::mousePress(DialogWindow(), c.Held, {}, at);
        if (c.Double)
            QTest::mouseDClick(DialogWindow(), c.Button, c.Modifiers, at);
        else
            QTest::mouseClick(DialogWindow(), c.Button, c.Modifiers, at);
        if (c.Held != Qt::NoButton) QTest::mouseRelease(DialogWindow(), c.Held, {}, at);
        // int{} makes a failure print the number rather than an int8 character.
        EXPECT_EQ(int{m.FMatrix(2, 3)}, c.Expected);
        EXPECT_EQ(cell->Caption(), QString::number(c.Expected));
        EXPECT_EQ(cell->Color(), SignColor(c.Expected));
        EXPECT_EQ(int{m.FMatrix(2, 2)}, 0);  // no other cell moves
    }
    // Checked once after every case: no cell press, whatever its button, left the panel in its
    // drag or target colour.
    EXPECT_EQ(m.pnlMX->Color(), clMatrixPanel);  // a press on a cell drags nothing
}

class MatrixDragTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Level 4, handle 1 holds 3 at (2, 2) and everything else is zero, so a copy's transform
        // shows in where that 3 lands.
        TRuleSet set{};
        set[4][1] = Rows({{0, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
        Open(4, set, {});
    }

    // Handle 1 is the first matrix of VertEd1 and handle 6 the second of VertEd2, matrices in
    // different groups.
    TEdMx& Source() { return Matrix(Page1(), 1); }
    TEdMx& Target() { return Matrix(Page1(), 6); }

    void ExpectAllAtRest() {
        for (int h = 1; h <= 16; ++h) EXPECT_EQ(Matrix(Page1(), h).pnlMX->Color(), clMatrixPanel) << "handle " << h;
        EXPECT_FALSE(TDragManager::Instance().Dragging());
    }

    // Reads the rules back through the dialog, so a check covers what the dialog hands out and not
    // only the frame's own matrix.
    TRuleMatrix Shown(int handle) {
        TRuleSet set;
        Dialog->GetRules1(set);
        return set[4][handle];
    }
};

TEST_F(MatrixDragTest, DropOnAnotherMatrixCopiesItTransformedWithHighlightsOnTheWay) {
    // An edit not yet stored goes along.
    QTest::mouseClick(DialogWindow(), Qt::LeftButton, {}, Centre(Source().Cell(4, 4)));
    // The left click just above stepped cell (4, 4) of the source from 0 to -1 without storing it
    // in the rule set.
    const QPoint from = Strip(Source());
    // The source takes its drag colour at the press already, before any movement.
    QTest::mousePress(DialogWindow(), Qt::LeftButton, {}, from);
    EXPECT_EQ(Source().pnlMX->Color(), clMatrixPanelDrag);
    // Over its own cells the dragged matrix does not light up.
    QTest::mouseMove(DialogWindow(), Centre(Source().Cell(2, 2)));
    EXPECT_EQ(Source().pnlMX->Color(), clMatrixPanelDrag);
    // A bitmap cursor over the source's own cells: the move counts as a drag over a matrix that is
    // refused neither there nor below.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BitmapCursor);  // several items
    // The page's background refuses it.
    QTest::mouseMove(DialogWindow(), In(Page1().EditPanel, {100, 50}));
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    // Another matrix lights up, from cell to cell.
    QTest::mouseMove(DialogWindow(), Centre(Target().Cell(1, 1)));
    EXPECT_EQ(Target().pnlMX->Color(), clMatrixPanelTarget);
    QTest::mouseMove(DialogWindow(), Centre(Target().Cell(4, 4)));
    EXPECT_EQ(Target().pnlMX->Color(), clMatrixPanelTarget);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    // Released over a cell of the target, not over its panel strip.
    QTest::mouseRelease(DialogWindow(), Qt::LeftButton, {}, Centre(Target().Cell(4, 4)));

    // Left, place 1 to right, place 2: rows down by one, then mirrored.
    const TRuleMatrix expected = Rows({{-1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 0}});
    // Traced: the source's 3 at (2, 2) and -1 at (4, 4) move one row down with the last row
    // wrapping, to (3, 2) and (1, 4), then columns mirror as c to 5 - c, giving (3, 3) and (1, 1).
    EXPECT_EQ(Target().FMatrix, expected);
    EXPECT_EQ(Target().Cell(3, 3)->Caption(), "3");
    EXPECT_EQ(Target().Cell(1, 1)->Color(), clCellNegative);
    EXPECT_EQ(Shown(6), expected);
    // The -1 edit is part of what the dialog now returns for handle 1 too.
    EXPECT_EQ(Source().FMatrix, Shown(1));  // the source keeps its matrix
    ExpectAllAtRest();
}

// The drag is started with the right button here; Esc ends it, and the later release over the
// target copies nothing and asks no question box.
TEST_F(MatrixDragTest, EscCopiesNothing) {
    QTest::mousePress(DialogWindow(), Qt::RightButton, {}, Strip(Source()));
    QTest::mouseMove(DialogWindow(), Centre(Target().Cell(2, 2)));
    EXPECT_EQ(Target().pnlMX->Color(), clMatrixPanelTarget);
    QTest::keyClick(DialogWindow(), Qt::Key_Escape);
    EXPECT_TRUE(Dialog->isVisible());  // Esc ended the drag, not the dialog
    QTest::mouseRelease(DialogWindow(), Qt::RightButton, {}, Centre(Target().Cell(2, 2)));
    EXPECT_EQ(Target().FMatrix, TRuleMatrix{});
    EXPECT_TRUE(Boxes.empty());
    ExpectAllAtRest();
}

// A move of 4 pixels on each axis, inside the 5-pixel threshold.
TEST_F(MatrixDragTest, PressReleasedWithinFivePixelsCopiesNothing) {
    const QPoint from = Strip(Source());
    QTest::mousePress(DialogWindow(), Qt::LeftButton, {}, from);
    QTest::mouseMove(DialogWindow(), from + QPoint(4, -4));
    // The source already shows its drag colour, yet the release below drops nothing.
    EXPECT_EQ(Source().pnlMX->Color(), clMatrixPanelDrag);
    QTest::mouseRelease(DialogWindow(), Qt::LeftButton, {}, from + QPoint(4, -4));
    const TRuleMatrix before = Source().FMatrix;
    EXPECT_EQ(Shown(1), before);
    // Every other handle still holds the empty matrix, so no copy landed anywhere.
    for (int h = 2; h <= 16; ++h) EXPECT_EQ(Shown(h), TRuleMatrix{}) << "handle " << h;
    ExpectAllAtRest();
}

// Moving over two of its own cells and releasing there leaves the matrix untransformed.
TEST_F(MatrixDragTest, MatrixDroppedOnItselfStaysAsItWas) {
    const TRuleMatrix before = Source().FMatrix;
    QTest::mousePress(DialogWindow(), Qt::LeftButton, {}, Strip(Source()));
    QTest::mouseMove(DialogWindow(), Centre(Source().Cell(1, 1)));
    QTest::mouseMove(DialogWindow(), Centre(Source().Cell(3, 3)));
    QTest::mouseRelease(DialogWindow(), Qt::LeftButton, {}, Centre(Source().Cell(3, 3)));
    EXPECT_EQ(Source().FMatrix, before);
    ExpectAllAtRest();
}

// Calls EdDragOver directly: only matrix sources, itself included, are accepted, and every source
// but itself lights the panel while entering and moving.
TEST_F(EditorTest, DragOverAcceptsMatricesOnlyAndLightsEveryOtherMatrixForAnySource) {
    Open(1, {}, {});
    TEdMx& m = Matrix(Page1(), 10);
    struct Case {
        const char* Name;
        QObject* Source;
        bool Accept;
        bool Lights;
    };
    const Case cases[] = {
        {"another matrix", &Matrix(Page1(), 2), true, true},
        {"itself", &m, true, false},
        {"a side group", Page1().VertEd2, false, true},
        {"the page", &Page1(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A cell and the panel as sender answer and light alike, and a leave always puts the panel
        // back at rest.
        for (QObject* sender : {static_cast<QObject*>(m.Cell(3, 2)), static_cast<QObject*>(m.pnlMX)}) {
            EXPECT_EQ(m.EdDragOver(sender, c.Source, TDragState::dsDragEnter), c.Accept);
            EXPECT_EQ(m.pnlMX->Color(), c.Lights ? clMatrixPanelTarget : clMatrixPanel);
            EXPECT_EQ(m.EdDragOver(sender, c.Source, TDragState::dsDragMove), c.Accept);
            EXPECT_EQ(m.pnlMX->Color(), c.Lights ? clMatrixPanelTarget : clMatrixPanel);
            EXPECT_EQ(m.EdDragOver(sender, c.Source, TDragState::dsDragLeave), c.Accept);
            EXPECT_EQ(m.pnlMX->Color(), clMatrixPanel);
        }
        // Over the frame itself only the answer is given.
        EXPECT_EQ(m.EdDragOver(&m, c.Source, TDragState::dsDragEnter), c.Accept);
        EXPECT_EQ(m.pnlMX->Color(), clMatrixPanel);
    }
}

TEST(MatrixFrame, DropOutsideAPageCopiesNothing) {
    // Frames built with null arguments belong to no page, so the drop has nowhere to copy through.
    TEdMx a(nullptr, nullptr, 1), b(nullptr, nullptr, 2);
    a.FMatrix(1, 1) = 5;
    b.EdDragDrop(b.pnlMX, &a);
    EXPECT_EQ(b.FMatrix, TRuleMatrix{});
}
