// The program's start: its three modules in order, and the editor dialog's hidden drawing
// kept until the main window has been painted.
#include "WindowFixture.h"

#include "editor/LevelEditor.h"
#include "game/Common.h"

namespace {

// The order of the first paints of the main window and of the editor dialog.
class TFirstPaints : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Paint && widget) {
            // By class: the globals are set only when the constructors return.
            if (qobject_cast<TGWin*>(widget->window()) && Window == 0) Window = ++FCount;
            if (qobject_cast<TLevelsEditDialog*>(widget->window()) && Dialog == 0) Dialog = ++FCount;
        }
        return false;
    }
    int Window = 0, Dialog = 0;  // 1 for the first, 2 for the second, 0 not yet

private:
    int FCount = 0;
};

}  // namespace

class StartUpTest : public WindowTest {
protected:
    std::unique_ptr<TGWin> MakeWindow() override {
        QApplication::instance()->installEventFilter(&Paints);
        std::unique_ptr<TGWin> window(CreateModules());
        DialogAtStart = LevelsEditDialog;
        ModuleAtStart = cdm;
        return window;
    }

    void TearDown() override {
        QApplication::instance()->removeEventFilter(&Paints);
        delete cdm;
        cdm = nullptr;
        WindowTest::TearDown();
    }

    TFirstPaints Paints;
    TLevelsEditDialog* DialogAtStart = nullptr;
    Tcdm* ModuleAtStart = nullptr;
};

TEST_F(StartUpTest, ModulesAreBuiltAtOnceAndTheDialogDrawsHiddenOnlyAfterTheWindowsFirstPaint) {
    EXPECT_EQ(GWin, Win.get());
    ASSERT_NE(DialogAtStart, nullptr);
    EXPECT_EQ(DialogAtStart->parentWidget(), Win.get());
    EXPECT_NE(ModuleAtStart, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Paints.Dialog != 0; }));
    EXPECT_EQ(Paints.Window, 1);
    EXPECT_EQ(Paints.Dialog, 2);
    EXPECT_FALSE(DialogAtStart->isVisible());
    // The menu item is bound to the action module.
    EXPECT_EQ(Win->Ghfdbkf1->text(), ModuleAtStart->actShowRulesEd->text());
}
