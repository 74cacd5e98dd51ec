// The program's entry: start-up, message loop, end.
#include "editor/LevelEditor.h"
#include "game/Common.h"
#include "game/MainForm.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vortilane"));
    // The window builds, runs its start-up and shows itself.
    auto* window = new TGWin;
    // Hidden until the editor action runs it; it goes with the window.
    LevelsEditDialog = new TLevelsEditDialog(window);
    cdm = new Tcdm;
    window->BindActions(*cdm);
    const int code = QApplication::exec();
    // Nothing is saved on exit.
    delete cdm;
    delete window;
    return code;
}
