// The editor dialog and the editor action: modal runs from the menu, with the question
// answered by the test.
#include "EditorFixture.h"

#include "game/RuleFiles.h"
#include "pieces/Colors.h"
#include "platform/QtCanvas.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Fixture for modal runs of the editor. Every box the program raises is recorded in Boxes with its
// kind and text. A YesNoCancel question is answered with Answer, so a test sets Answer before the
// question is asked. Every other kind of box gets Ok.
class EditorRunTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The hook replaces the fixture's own one, so the boxes raised while loading or saving
        // land in Boxes too.
        SetDialogHook([this](TDialogKind kind, const QString& text) {
            Boxes.push_back({kind, text});
            return kind == TDialogKind::YesNoCancel ? Answer : TDialogAnswer::Ok;
        });
        // The two sets differ, so a page that shows set 2 instead of set 1 is caught. Page 2 at
        // level 7 shows "-7", for example.
        Win->SetRules1(Game1);
        Win->SetRules2(Game2);
    }

    // Chooses "Редактор правил" from the menu bar; whileOpen runs inside the modal run
    // once the dialog is shown. False when whileOpen left the dialog open (then closed here).
    bool RunEditor(const std::function<void()>& whileOpen) {
        // Stays true unless whileOpen returns with the dialog still visible.
        bool ended = true;
        // A zero-time single shot fires only once an event loop runs, and that loop is the modal
        // one that the trigger below starts. With Dialog as context, the callback is dropped if
        // the dialog is gone. If the dialog is left open, rejecting it ends the modal run, so the
        // trigger returns and the test goes on instead of hanging.
        QTimer::singleShot(0, Dialog, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(Dialog));
            whileOpen();
            if (Dialog->isVisible()) {
                ended = false;
                Dialog->reject();
            }
        });
        // The trigger does not return until the modal run ends, so whileOpen has already finished
        // when the check below runs.
        Win->Ghfdbkf1->trigger();
        EXPECT_FALSE(Dialog->isVisible());
        return ended;
    }

    // The click goes to the dialog's window at the control's centre, so the window routes it to
    // whatever lies uppermost there.
    void Click(QWidget* control, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(DialogWindow(), button, mods, Centre(control));
    }

    // Page 1, handle 3, cell (2, 2): one left press.
    void EditACell() { Click(Matrix(Page1(), 3).Cell(2, 2)); }
    // Game1 as one left press on page 1, handle 3, cell (2, 2) leaves it: that cell is one lower
    // at the window's current level.
    TRuleSet Edited() const {
        TRuleSet set = Game1;
        set[Win->GetLevel()][3](2, 2) -= 1;
        return set;
    }

    // Reads back the window's copy of set 1, which Ok or a Yes answer replaces.
    TRuleSet Rules1() const {
        TRuleSet set;
        Win->GetRules1(set);
        return set;
    }

    // Both helpers look in the working folder. OnDisk fails the test if the file cannot be loaded.
    static bool Written(int set) { return std::filesystem::exists(RuleFilePath(".", set)); }
    static TRuleSet OnDisk(int set) {
        TRuleSet rules;
        TPosixFileSystem files;
        EXPECT_TRUE(LoadRuleSet(files, RuleFilePath(".", set), rules));
        return rules;
    }

    int Questions() const { return SaveQuestions(Boxes); }

    const TRuleSet Game1 = Labelled(1);
    const TRuleSet Game2 = Labelled(-1);
    // Cancel keeps the dialog open when a question is asked, so a test that leaves Answer
    // unchanged and expects the dialog to end must end it with Ok.
    TDialogAnswer Answer = TDialogAnswer::Cancel;
};

}  // namespace

TEST_F(EditorRunTest, FormHasTheDesignsCaptionSizeTabsAndBars) {
    EXPECT_FALSE(Dialog->isVisible());  // created hidden
    RunEditor([this] {
        EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Правила и взаимосвязи  #  Rules and Links"));
        EXPECT_EQ(Dialog->size(), QSize(846, 666));
        // Equal minimum and maximum sizes make the dialog fixed in size.
        EXPECT_EQ(Dialog->minimumSize(), Dialog->maximumSize());
        const Qt::WindowFlags flags = Dialog->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowContextHelpButtonHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(Dialog->isModal());
        // The dialog's frame is centred on the primary screen to within one pixel, which allows
        // for rounding when the difference in size is odd.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_LE(std::abs(Dialog->frameGeometry().center().x() - screen.center().x()), 1);
        EXPECT_LE(std::abs(Dialog->frameGeometry().center().y() - screen.center().y()), 1);

        QStringList tabs;
        for (int i = 0; i < Dialog->cxPageControl1->count(); ++i) tabs << Dialog->cxPageControl1->tabText(i);
        EXPECT_EQ(tabs, (QStringList{"Правила 1", "Правила 2", "Уровни", "XXX"}));
        EXPECT_EQ(Page1().StaticText4->Caption(), QStringLiteral("Редактирование правил 1"));
        EXPECT_EQ(Page2().StaticText4->Caption(), QStringLiteral("Редактирование правил 2"));
        EXPECT_EQ(Page1().EditPanel->Color(), 0x007D86A4u);
        EXPECT_EQ(Page2().EditPanel->Color(), 0x00A59689u);
        EXPECT_EQ(Dialog->gb1->title(), "gb1");
        QStringList items;
        // A separator is listed as "-". The "|" entry is an action whose text is "|", not a
        // separator.
        for (QAction* a : Dialog->cbManager1Bar->actions()) items << (a->isSeparator() ? "-" : a->text());
        EXPECT_EQ(items, (QStringList{"Копировать", "-", "Вставить", "|", "Отразить: Вертикально", "Горизонтально",
                                      "Транспонировать"}));
        EXPECT_EQ(Dialog->FilesBar->windowTitle(), "Файлы");
        EXPECT_EQ(Dialog->MenuBar->windowTitle(), "Меню");
        EXPECT_EQ(Dialog->dxBarSubItem1->title(), "Файлы");
        EXPECT_EQ(Dialog->dxBarSubItem2->title(), "Редактирование");
        QStringList status;
        // The labels are collected in child order; the first panel's text is empty.
        for (QLabel* l : Dialog->sbEditLevel->findChildren<QLabel*>()) status << l->text();
        EXPECT_EQ(status, (QStringList{"", "Редактирование правил", "CAPS", "NUM", "SCRL", "INS"}));
        EXPECT_TRUE(Dialog->Button1->isDefault());

        // None of them acts: "&Help", the menus' and toolbars' items, the other tabs.
        Click(Dialog->Button3);
        // Triggers every action the dialog owns. The checks after this call show that none of them
        // closes the dialog or changes the rules.
        for (QAction* a : Dialog->findChildren<QAction*>()) a->trigger();
        Dialog->cxPageControl1->setCurrentIndex(2);
        Dialog->cxPageControl1->setCurrentIndex(3);
        Dialog->cxPageControl1->setCurrentIndex(0);
        EXPECT_TRUE(Dialog->isVisible());
        Click(Dialog->Button1);
    });
    // Ok with no edit leaves the window's set 1 equal to Game1.
    EXPECT_EQ(Rules1(), Game1);
}

TEST_F(EditorRunTest, OkWithNoChangeTakesEqualSetsAndStillWritesBothFiles) {
    Win->SetLevel(7);
    // Drops the boxes raised before the run, so the count below covers only the two saves.
    Boxes.clear();
    EXPECT_TRUE(RunEditor([this] {
        EXPECT_EQ(Page1().GetLevel(), 7);
        EXPECT_EQ(Page2().GetLevel(), 7);
        EXPECT_EQ(Matrix(Page2(), 5).Cell(1, 1)->Caption(), "-7");  // page 2 shows set 2 at level 7
        Click(Dialog->Button1);
    }));
    EXPECT_EQ(Win->GetLevel(), 7);
    EXPECT_EQ(Rules1(), Game1);
    EXPECT_EQ(OnDisk(1), Game1);
    EXPECT_EQ(OnDisk(2), Game2);
    ASSERT_EQ(Boxes.size(), 2u);  // the files did not exist: each save warns once
    EXPECT_EQ(Boxes[0].Text.toStdString(), SaveWarning(1));
}

TEST_F(EditorRunTest, EnterTakesPageOnesLevelWhateverPageTwoShows) {
    // Turns handles 3 to 9, since 1 + r + c runs from 3 to 9. A handle is turned once for each
    // cell whose r + c equals its number minus 1, so handle 3 turns once and handle 6 turns four
    // times. This leaves a board with mixed angles, which a change of level must keep.
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) Win->TurnHandle(1 + r + c, false, true);
    double angles[4][4];
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) angles[r - 1][c - 1] = Win->Board().Compas1(r, c).GetAngle();
    RunEditor([this] {
        Click(Page1().StaticText1, Qt::RightButton, Qt::ShiftModifier);  // 11
        Click(Page1().StaticText1, Qt::RightButton);                      // 12
        Dialog->cxPageControl1->setCurrentIndex(1);
        for (int i = 0; i < 3; ++i) Click(Page2().StaticText1, Qt::RightButton, Qt::ControlModifier);  // 31
        Click(Page2().StaticText1, Qt::LeftButton);                                                    // 30
        EXPECT_EQ(Page2().GetLevel(), 30);
        // Return presses Button1, the default button checked above, which takes page 1's level of
        // 12 and not page 2's level of 30.
        QTest::keyClick(DialogWindow(), Qt::Key_Return);
    });
    EXPECT_EQ(Win->GetLevel(), 12);
    EXPECT_EQ(Win->StaticText1->Caption(), "12");
    EXPECT_EQ(Win->Panel1->Caption(), "12");
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) EXPECT_EQ(Win->Board().Compas1(r, c).GetAngle(), angles[r - 1][c - 1]);
}

TEST_F(EditorRunTest, CancelAndEscAskAndTheAnswerDecides) {
    struct Case {
        const char* Name;
        bool Esc;
        TDialogAnswer Answer;
        bool Saved;
    };
    const Case cases[] = {
        {"Cancel, Yes", false, TDialogAnswer::Yes, true},
        {"Esc, Yes", true, TDialogAnswer::Yes, true},
        {"Cancel, No", false, TDialogAnswer::No, false},
        {"Esc, No", true, TDialogAnswer::No, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Removes the rule files that an earlier case wrote, so Written reflects only this case.
        std::filesystem::remove_all("Rules");
        Win->SetRules1(Game1);
        Win->SetLevel(2);
        Boxes.clear();
        Answer = c.Answer;
        EXPECT_TRUE(RunEditor([&] {
            EditACell();
            // The right press steps page 1's level from 2 to 3. The level follows only when the
            // answer saves.
            Click(Page1().StaticText1, Qt::RightButton);
            if (c.Esc)
                QTest::keyClick(DialogWindow(), Qt::Key_Escape);
            else
                Click(Dialog->Button2);
        }));
        EXPECT_EQ(Questions(), 1);
        EXPECT_EQ(Win->GetLevel(), c.Saved ? 3 : 2);
        TRuleSet edited = Game1;
        // The edit was made at level 2, before the level step, so the changed cell is in level 2
        // of the set.
        edited[2][3](2, 2) -= 1;
        EXPECT_EQ(Rules1(), c.Saved ? edited : Game1);
        EXPECT_EQ(Written(1), c.Saved);
        EXPECT_EQ(Written(2), c.Saved);
    }
}

// Both Cancel and Esc ask the question. Answered Cancel, each leaves the dialog open with the edit
// kept, so two questions are counted, and Ok then takes the edit.
TEST_F(EditorRunTest, CancelAnsweredCancelKeepsTheDialogOpenWithItsEdits) {
    Answer = TDialogAnswer::Cancel;
    EXPECT_TRUE(RunEditor([this] {
        EditACell();
        Click(Dialog->Button2);
        QTest::keyClick(DialogWindow(), Qt::Key_Escape);
        EXPECT_EQ(Questions(), 2);
        EXPECT_TRUE(Dialog->isVisible());
        EXPECT_EQ(Matrix(Page1(), 3).FMatrix(2, 2), Game1[1][3](2, 2) - 1);
        Click(Dialog->Button1);
    }));
    EXPECT_EQ(Rules1(), Edited());
}

// Answer is Yes, yet nothing is saved, and the level step and the edit are both dropped. This
// shows that the window's close ends the run as a rejection without asking.
TEST_F(EditorRunTest, CloseBoxEndsAsCancelWithoutAQuestion) {
    Answer = TDialogAnswer::Yes;  // would save, were it asked
    EXPECT_TRUE(RunEditor([this] {
        EditACell();
        Click(Page1().StaticText1, Qt::RightButton);
        // The window system's close (the close box, Alt+F4): a close event at the dialog's
        // window, which Qt takes as spontaneous, not a call of close().
        QCloseEvent close;
        QCoreApplication::sendEvent(DialogWindow(), &close);
    }));
    EXPECT_EQ(Dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Win->GetLevel(), 1);
    EXPECT_EQ(Rules1(), Game1);
    EXPECT_FALSE(std::filesystem::exists("Rules"));  // no rule file written, no folder made
}

// The first run steps the level, switches to page 2, edits set 2 and closes. The second run shows
// the tab that was current when the first run closed. It also shows the window's level of 5 and
// the unchanged set 2, so nothing from the cancelled run carries over.
TEST_F(EditorRunTest, ReopeningAfterACancelShowsTheGamesSetsAndTheLastTab) {
    Win->SetLevel(5);
    RunEditor([this] {
        Click(Page1().StaticText1, Qt::RightButton);
        Dialog->cxPageControl1->setCurrentWidget(Dialog->ts2);
        Click(Matrix(Page2(), 9).Cell(1, 1), Qt::RightButton);
        Dialog->close();
    });
    RunEditor([this] {
        EXPECT_EQ(Dialog->cxPageControl1->currentWidget(), Dialog->ts2);
        EXPECT_EQ(Page1().GetLevel(), 5);
        EXPECT_EQ(Matrix(Page2(), 9).Cell(1, 1)->Caption(), "-5");
        TRuleSet shown;
        Dialog->GetRules2(shown);
        EXPECT_EQ(shown, Game2);
        Dialog->close();
    });
}

TEST_F(EditorRunTest, FailedSaveShowsTheErrorBoxWhileTheGameKeepsTheEdits) {
    // A folder in place of set 1's rule file makes the write of that file fail.
    std::filesystem::create_directories("Rules/Levels_11.rls/inside");  // a folder in the file's place
    RunEditor([this] {
        EditACell();
        Click(Dialog->Button1);
    });
    ASSERT_FALSE(Boxes.empty());
    EXPECT_EQ(Boxes[0].Kind, TDialogKind::IoError);
    EXPECT_EQ(Boxes[0].Text, "File access denied.");
    // The window's rules are updated even though the save failed.
    EXPECT_EQ(Rules1(), Edited());
}

// While the modal run lasts, presses on handle 1, the level display and the board reach nothing.
// The level stays at 1, no waits are recorded and every compass stays at 0.
TEST_F(EditorRunTest, MainWindowTakesNoInputWhileTheDialogIsShown) {
    RunEditor([this] {
        QTest::mouseClick(Win->windowHandle(), Qt::RightButton, {}, At(80, 200));  // handle 1
        QTest::mouseClick(Win->windowHandle(), Qt::RightButton, {}, At(890, 100));  // level display
        QTest::mouseClick(Win->windowHandle(), Qt::LeftButton, {}, At(300, 300));  // the board
        Dialog->close();
    });
    EXPECT_EQ(Win->GetLevel(), 1);
    EXPECT_TRUE(Waits.empty());
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) EXPECT_EQ(Win->Board().Compas1(r, c).GetAngle(), 0);
}

namespace {

// Every real draw 0, every whole draw 0: every reversible move reversed, handle 1 and 9 first.
struct TZeroDraws : TRandomScript {
    // Every Real draw returns 0, and so does every Int draw whatever its argument.
    double Real() override { return 0; }
    int Int(int) override { return 0; }
};

}  // namespace

// The window's rules are emptied first, so after the run the only non-zero entries are the ones
// the editor added.
TEST_F(EditorRunTest, NewGameRunsTheEditingRunNestedAndGoesOnWithTheNewRules) {
    Win->SetRules1({});
    Win->SetRules2({});
    TZeroDraws draws;
    // draws is a local of the test body, so it outlives the new game that reads it.
    SetRandomScript(&draws);
    bool ran = false;
    // The choice of the editor waits in the queue until the new game lets events run.
    QMetaObject::invokeMethod(
        Module.get(),
        [&] {
            ran = RunEditor([this] {
                for (int r = 1; r <= 4; ++r)
                    for (int c = 1; c <= 4; ++c) Click(Matrix(Page1(), 1).Cell(r, c), Qt::RightButton);
                Click(Dialog->Button1);
            });
        },
        Qt::QueuedConnection);
    // The new game processes events as it runs; the queued call then runs the editor nested inside
    // it.
    Win->NewGameButtonClick();
    ASSERT_TRUE(ran);
    // Sixteen right presses on handle 1's matrix at level 1 raise each of its cells from 0 to 1.
    TRuleSet expected{};
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) expected[1][1](r, c) = 1;
    EXPECT_EQ(Rules1(), expected);
    // Before the editor the rules were all 0; after it, 201 instant and 3 animated turns of
    // handle 1 turned every compass by 204 eighths: half a turn.
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            EXPECT_NEAR(std::abs(Win->Board().Compas1(r, c).GetAngle()), std::numbers::pi, 1e-6);
}
