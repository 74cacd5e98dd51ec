// Menus and drop-downs with nothing in them: a press on one opens nothing, so the next
// click lands where it is aimed and Esc reaches the dialog. Real mouse events, routed by
// the windows.
#include "EditorFixture.h"

#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace {

// Presses (a click, or a key when key is set), then runs next: inside the nested loop of
// any pop-up the press opened (which holds the press until the pop-up closes), or right
// after the press when none opened. Returns the pop-up that was open when next began; one
// still open after next is closed, so that a fault fails the test instead of hanging it.
QWidget* PressThen(QWindow* window, Qt::MouseButton button, QPoint at, const std::function<void()>& next,
                   Qt::Key key = Qt::Key_unknown) {
    QObject guard;
    bool ran = false;
    QWidget* open = nullptr;
    QTimer::singleShot(0, &guard, [&] {
        open = QApplication::activePopupWidget();
        next();
        ran = true;
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    if (key != Qt::Key_unknown)
        QTest::keyClick(window, key);
    else
        QTest::mouseClick(window, button, {}, at);
    QApplication::processEvents();
    EXPECT_TRUE(ran);
    return open;
}

const Qt::MouseButton AllButtons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};

}  // namespace

class EmptyMenuTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Open(1, {}, {});
    }

    QToolButton* DropDown(const QString& caption) const {
        for (auto* b : Dialog->MenuBar->findChildren<QToolButton*>())
            if (b->text() == caption) return b;
        return nullptr;
    }

    int Questions() const { return SaveQuestions(Boxes); }
};

// Where each place is, and whether a left press there rightly opens a menu with items.
struct Place {
    const char* Name;
    QPoint At;
    QMenu* LeftOpens;
};

TEST_F(EmptyMenuTest, PressOnAnEmptyBarPartLeavesTheNextClickAndEscToTheDialog) {
    QToolButton* editing = DropDown(QStringLiteral("Редактирование"));
    QToolButton* files = DropDown(QStringLiteral("Файлы"));
    ASSERT_TRUE(editing && files);
    ASSERT_EQ(editing->menu(), Dialog->dxBarSubItem2);
    ASSERT_TRUE(Dialog->dxBarSubItem2->isEmpty());
    const Place places[] = {
        {"the drop-down \"Редактирование\"", Centre(editing), nullptr},
        {"the drop-down \"Файлы\"", Centre(files), Dialog->dxBarSubItem1},
        {"the empty toolbar \"Файлы\"", Centre(Dialog->FilesBar), nullptr},
        {"the dialog's bare surface", In(Dialog, {780, 300}), nullptr},
    };
    TEdMx& m = Matrix(Page1(), 7);
    TStaticText* cell = m.Cell(3, 2);
    for (const Place& p : places)
        for (Qt::MouseButton button : AllButtons) {
            SCOPED_TRACE(testing::Message() << p.Name << ", button " << button);
            QMenu* opens = button == Qt::LeftButton ? p.LeftOpens : nullptr;
            const int before = m.FMatrix(3, 2);
            EXPECT_EQ(PressThen(DialogWindow(), button, p.At,
                                [&] { QTest::mouseClick(DialogWindow(), Qt::LeftButton, {}, Centre(cell)); }),
                      opens);
            // A menu with items takes the click that closes it; anywhere else the cell steps.
            EXPECT_EQ(m.FMatrix(3, 2), opens ? before : before - 1);
            Boxes.clear();
            EXPECT_EQ(PressThen(DialogWindow(), button, p.At, [&] { QTest::keyClick(DialogWindow(), Qt::Key_Escape); }),
                      opens);
            EXPECT_EQ(Questions(), opens ? 0 : 1);
            EXPECT_TRUE(Dialog->isVisible());  // the hook's answer keeps it open
        }
}

TEST_F(EmptyMenuTest, SpaceOnTheEmptyDropDownOpensNothing) {
    QToolButton* editing = DropDown(QStringLiteral("Редактирование"));
    ASSERT_TRUE(editing);
    editing->setFocus();
    ASSERT_TRUE(editing->hasFocus());
    EXPECT_EQ(PressThen(DialogWindow(), Qt::NoButton, {}, [&] { QTest::keyClick(DialogWindow(), Qt::Key_Escape); },
                        Qt::Key_Space),
              nullptr);
    EXPECT_EQ(Questions(), 1);
}

TEST_F(WindowTest, PressOnAMenuBarItemWithoutItemsLeavesTheNextClickToTheWindow) {
    QMenuBar* bar = Win->menuBar();
    const auto item = [this, bar](QAction* a) { return bar->mapTo(Win.get(), bar->actionGeometry(a).center()); };
    const QRect last = bar->actionGeometry(Win->q1);
    const Place places[] = {
        {"\"Файлы\"", item(Win->N1->menuAction()), Win->N1},
        {"\"Настройки\"", item(Win->N2->menuAction()), Win->N2},
        {"\"Инструменты\"", item(Win->N4->menuAction()), Win->N4},
        {"\"Помощь\"", item(Win->N3), nullptr},
        {"the bar beside its items", bar->mapTo(Win.get(), QPoint(last.right() + 40, last.center().y())), nullptr},
    };
    for (const Place& p : places)
        for (Qt::MouseButton button : AllButtons) {
            SCOPED_TRACE(testing::Message() << p.Name << ", button " << button);
            QMenu* opens = button == Qt::LeftButton ? p.LeftOpens : nullptr;
            Win->SetLevel(5);
            // A left press on the level display steps the level down.
            EXPECT_EQ(PressThen(Win->windowHandle(), button, p.At,
                                [&] { QTest::mouseClick(Win->windowHandle(), Qt::LeftButton, {}, At(890, 100)); }),
                      opens);
            EXPECT_EQ(Win->GetLevel(), opens ? 5 : 4);
        }
}
