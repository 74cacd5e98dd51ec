// The program's entry: start-up, message loop, end.
#include "game/Common.h"
#include "game/MainForm.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vortilane"));
    TGWin* window = CreateModules();
    const int code = QApplication::exec();
    // Nothing is saved on exit; the dialog goes with the window.
    delete cdm;
    delete window;
    return code;
}
