// "Выход" from the button, from the menu "Файлы" and from the menu bar ends the program:
// the application's event loop runs, and the clicks close the main window, which ends it.
// Nothing is written on the way out.
#include "EditorFixture.h"

#include <QMenuBar>
#include <QTimer>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

namespace {

// Every entry of a folder: name, then the bytes and the time of the last write of a file.
using TFolder = std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>>;

TFolder Snapshot(const std::filesystem::path& folder) {
    TFolder entries;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        entries[e.path().filename().string()] = {
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            std::filesystem::last_write_time(e.path())};
    }
    return entries;
}

void WriteSet(const std::filesystem::path& path, const TRuleSet& set) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&set), sizeof set);
}

}  // namespace

class ExitTest : public EditorTest {
protected:
    void PrepareFolder() override {
        std::filesystem::create_directory("Rules");
        WriteSet("Rules/Levels_11.rls", Labelled(1));
        WriteSet("Rules/Levels_21.rls", Labelled(-1));
    }

    // Runs the application's event loop with input sent from inside it. The loop's
    // result: 0 when it ended because the main window closed, 1 when it had to be stopped.
    static int RunProgram(const std::function<void()>& input) {
        QObject guard;
        QTimer::singleShot(0, &guard, input);
        QTimer::singleShot(5000, &guard, [] { QApplication::exit(1); });
        return QApplication::exec();
    }

    QPoint MenuBarItem(QAction* item) const {
        QMenuBar* bar = Win->menuBar();
        return bar->mapTo(Win.get(), bar->actionGeometry(item).center());
    }

    void Click(QWindow* window, QPoint at) { QTest::mouseClick(window, Qt::LeftButton, {}, at); }
};

TEST_F(ExitTest, EachExitEndsTheProgramAndWritesNothing) {
    ASSERT_TRUE(Boxes.empty());  // both files were loaded
    // Changed rules, which a save would write.
    Win->SetRules1(Labelled(2));
    Win->SetLevel(9);
    struct Case {
        const char* Name;
        std::function<void()> Input;
    };
    const Case cases[] = {
        {"the button", [this] { Click(Win->windowHandle(), At(949, 748)); }},
        {"Файлы -> Выход",
         [this] {
             Click(Win->windowHandle(), MenuBarItem(Win->N1->menuAction()));
             ASSERT_TRUE(QTest::qWaitForWindowExposed(Win->N1));
             Click(Win->N1->windowHandle(), Win->N1->actionGeometry(Win->Exit1).center());
         }},
        {"the menu bar's item", [this] { Click(Win->windowHandle(), MenuBarItem(Win->q1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Win->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Win.get()));
        const TFolder before = Snapshot("Rules");
        EXPECT_EQ(RunProgram(c.Input), 0);
        EXPECT_FALSE(Win->isVisible());
        EXPECT_EQ(Snapshot("Rules"), before);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);  // Rules alone
        EXPECT_TRUE(Boxes.empty());
    }
}
