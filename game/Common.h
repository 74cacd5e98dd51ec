// The program's action list: leaving the game and opening the rules editor.
#pragma once

#include <QAction>
#include <QObject>

class Tcdm : public QObject {
    Q_OBJECT
public:
    Tcdm();

    QAction* FileExit1 = nullptr;       // "Выход": closes the main window
    QAction* actShowRulesEd = nullptr;  // "Редактор правил"
};

extern Tcdm* cdm;
