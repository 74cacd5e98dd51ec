// The program's action list.
#include "game/Common.h"

#include "game/MainForm.h"

Tcdm* cdm = nullptr;

Tcdm::Tcdm() {
    FileExit1 = new QAction(QStringLiteral("Выход"), this);
    actShowRulesEd = new QAction(QStringLiteral("Редактор правил"), this);
    // Nothing is saved on the way out.
    connect(FileExit1, &QAction::triggered, this, [] {
        if (GWin) GWin->close();
    });
}
