// Rule-set pages: layout, level stepping, edits kept across levels, the inert buttons.
#include "EditorFixture.h"

#include <QSignalSpy>

namespace {

// The level and handle that a page shows in a matrix of a Labelled set.
int ShownLevel(TEdMx& m) { return std::abs(m.Cell(1, 1)->Caption().toInt()); }

}  // namespace

TEST_F(EditorTest, MatricesStandWhereTheirHandlesStandWithStripsFacingTheBoard) {
    Open(1, {}, {});
    TRulesEdFrame& page = Page1();
    const QRect centre = page.Shape17->geometry();
    for (int h = 1; h <= 16; ++h) {
        SCOPED_TRACE(h);
        const TEdMx& m = Matrix(page, h);
        // Handles run in fours, one four per side: handle 7, for instance, is place 3 in the frame
        // of side 2.
        EXPECT_EQ(TagOf(&m), (h - 1) % 4 + 1);
        EXPECT_EQ(TagOf(OwnerOf(&m)), (h - 1) / 4 + 1);
        const QRect panel(m.pnlMX->mapTo(page.EditPanel, QPoint()), m.pnlMX->size());
        // From the origin of cell 1,1 to the origin of cell 4,4 plus 22 each way, less one, since
        // a QRect built from two points counts its bottom-right corner as inside.
        const QRect cells(m.Cell(1, 1)->mapTo(page.EditPanel, QPoint()),
                          m.Cell(4, 4)->mapTo(page.EditPanel, QPoint(22, 22)) - QPoint(1, 1));
        EXPECT_TRUE(panel.contains(cells));
        const int side = (h - 1) / 4 + 1;
        // The side of the central area, and the strip of the panel between cells and board.
        switch (side) {
            // Side 1 stands left of the central area, 2 right, 3 above, 4 below; each keeps at
            // least 20 pixels between its cells and the board side of its panel.
            case 1:
                EXPECT_LT(panel.right(), centre.left());
                EXPECT_GE(panel.right() - cells.right(), 20);
                break;
            case 2:
                EXPECT_GT(panel.left(), centre.right());
                EXPECT_GE(cells.left() - panel.left(), 20);
                break;
            case 3:
                EXPECT_LT(panel.bottom(), centre.top());
                EXPECT_GE(panel.bottom() - cells.bottom(), 20);
                break;
            case 4:
                EXPECT_GT(panel.top(), centre.bottom());
                EXPECT_GE(cells.top() - panel.top(), 20);
                break;
        }
        // Places run top to bottom on the left and right, left to right on top and bottom.
        if ((h - 1) % 4 > 0) {
            const TEdMx& before = Matrix(page, h - 1);
            const QPoint a = before.mapTo(page.EditPanel, QPoint()), b = m.mapTo(page.EditPanel, QPoint());
            if (side <= 2) {
                EXPECT_GT(b.y(), a.y());
            } else {
                EXPECT_GT(b.x(), a.x());
            }
        }
    }
}

TEST_F(EditorTest, LevelLabelStepsLikeTheMainWindowsAndShowsThatLevel) {
    struct Case {
        int From;
        Qt::MouseButton Button;
        Qt::KeyboardModifiers Modifiers;
        int To;
    };
    // The same steps as the main window's display: 30 down ten is 20, Control alone from 5 reaches
    // the floor of 1, and Shift up from 60 stops at 64.
    const Case cases[] = {
        {1, Qt::LeftButton, {}, 1},
        {64, Qt::RightButton, {}, 64},
        {60, Qt::RightButton, Qt::ShiftModifier, 64},
        {5, Qt::LeftButton, Qt::ControlModifier, 1},
        {30, Qt::LeftButton, Qt::ShiftModifier, 20},
        {30, Qt::LeftButton, Qt::AltModifier, 29},
        {30, Qt::MiddleButton, {}, 31},
        {3, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, 13},
    };
    // Every matrix of a Labelled set shows its level in cell 1,1, which ShownLevel reads back,
    // sign ignored.
    const TRuleSet set = Labelled(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.From << " to " << c.To);
        // Reopened each time so both pages start at From and page 2 can be checked unmoved.
        Open(c.From, set, set);
        QTest::mouseClick(DialogWindow(), c.Button, c.Modifiers, Centre(Page1().StaticText1));
        EXPECT_EQ(Page1().StaticText1->Caption(), QString::number(c.To));
        EXPECT_EQ(Page1().GetLevel(), c.To);
        EXPECT_EQ(ShownLevel(Matrix(Page1(), 7)), c.To);
        EXPECT_EQ(Page2().GetLevel(), c.From);  // the pages step independently
    }
    // Page 2's label is pressed only once its tab is current; page 2 was last opened at 3, and
    // page 1 was left at 13 by the last case.
    Dialog->cxPageControl1->setCurrentWidget(Dialog->ts2);
    QTest::mouseClick(DialogWindow(), Qt::RightButton, {}, Centre(Page2().StaticText1));
    EXPECT_EQ(Page2().GetLevel(), 4);
    EXPECT_EQ(ShownLevel(Matrix(Page2(), 16)), 4);
    EXPECT_EQ(Page1().GetLevel(), 13);
}

TEST_F(EditorTest, EditIsKeptAcrossALevelStepAndReturnedByGetRules) {
    Open(3, {}, {});
    TEdMx& m = Matrix(Page1(), 11);
    const QPoint label = Centre(Page1().StaticText1);
    // A left press on a zero cell makes it -1 at level 3.
    QTest::mouseClick(DialogWindow(), Qt::LeftButton, {}, Centre(m.Cell(2, 4)));
    QTest::mouseClick(DialogWindow(), Qt::RightButton, {}, label);
    EXPECT_EQ(m.Cell(2, 4)->Caption(), "0");  // level 4 shows its own matrix
    QTest::mouseClick(DialogWindow(), Qt::LeftButton, {}, label);
    EXPECT_EQ(m.Cell(2, 4)->Caption(), "-1");

    QTest::mouseClick(DialogWindow(), Qt::RightButton, {}, Centre(m.Cell(1, 1)));  // not stored yet
    TRuleSet set;
    // GetRules1 takes in the matrices on screen, including the press just made, and returns every
    // untouched cell as 0.
    Dialog->GetRules1(set);
    TRuleSet expected{};
    expected[3][11](2, 4) = -1;
    expected[3][11](1, 1) = 1;
    EXPECT_EQ(set, expected);
}

TEST_F(EditorTest, SetLevelAloneChangesOnlyTheLabel) {
    const TRuleSet set = Labelled(1);
    Open(2, set, set);
    // Only the label moves: the matrices keep showing level 2 and FRules is untouched until
    // SetRules redraws them at level 9.
    Page1().SetLevel(9);
    EXPECT_EQ(Page1().StaticText1->Caption(), "9");
    EXPECT_EQ(Page1().GetLevel(), 9);
    EXPECT_EQ(ShownLevel(Matrix(Page1(), 1)), 2);
    EXPECT_EQ(Page1().FRules, set);
    Page1().SetRules(set);
    EXPECT_EQ(ShownLevel(Matrix(Page1(), 1)), 9);
}

TEST_F(EditorTest, TheEightButtonsDoNothing) {
    const TRuleSet set = Labelled(-1);
    Open(5, set, {});
    TRulesEdFrame& page = Page1();
    int clicks = 0;
    // Each button gets a left and a right press; QPushButton emits clicked for the left one only,
    // so a total of eight means every left press arrived.
    for (QPushButton* b : {page.Button1, page.Button2, page.Button3, page.Button4, page.Button5, page.Button6,
                           page.Button7, page.Button8}) {
        QObject::connect(b, &QPushButton::clicked, [&clicks] { ++clicks; });
        QTest::mouseClick(DialogWindow(), Qt::LeftButton, {}, Centre(b));
        QTest::mouseClick(DialogWindow(), Qt::RightButton, {}, Centre(b));
    }
    EXPECT_EQ(clicks, 8);  // every press reached its button
    // The presses changed neither the level nor the rules, did not close the dialog and raised no
    // box.
    EXPECT_EQ(page.GetLevel(), 5);
    TRuleSet now;
    Dialog->GetRules1(now);
    EXPECT_EQ(now, set);
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_TRUE(Boxes.empty());
}
