// The program's action list: leaving the game and opening the rules editor.
#pragma once

#include <QAction>
#include <QObject>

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
