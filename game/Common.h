// The program's action list: leaving the game and opening the rules editor.
#pragma once

#include <QAction>
#include <QObject>

class TGWin;

class Tcdm : public QObject {
    Q_OBJECT
public:
    Tcdm();

    // One editing run: the game's level and both rule sets into the editor, the editor
    // run modally, and after OK both sets and page 1's level back into the game and
    // both rule files written. Any other ending changes nothing.
    void actShowRulesEdExecute();

    QAction* FileExit1 = nullptr;       // "Выход": closes the main window
    QAction* actShowRulesEd = nullptr;  // "Редактор правил"
};

extern Tcdm* cdm;

// The program's three modules in the order of its start: the main window, which shows
// itself; the editor dialog, hidden, going with the window; this module, bound to the
// window. Sets the three globals and returns the window.
TGWin* CreateModules();
