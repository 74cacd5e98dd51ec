// The program's action list.
#include "game/Common.h"

#include "editor/LevelEditor.h"
#include "game/MainForm.h"

Tcdm* cdm = nullptr;

Tcdm::Tcdm() {
    FileExit1 = new QAction(QStringLiteral("Выход"), this);
    actShowRulesEd = new QAction(QStringLiteral("Редактор правил"), this);
    // Nothing is saved on the way out.
    connect(FileExit1, &QAction::triggered, this, [] {
        if (GWin) GWin->close();
    });
    connect(actShowRulesEd, &QAction::triggered, this, [this] { actShowRulesEdExecute(); });
}

void Tcdm::actShowRulesEdExecute() {
    if (!GWin || !LevelsEditDialog) return;
    // Both pages take the level first: a page's SetRules shows the level it carries.
    LevelsEditDialog->SetLevel(GWin->GetLevel());
    TRuleSet buffer;
    GWin->GetRules1(buffer);
    LevelsEditDialog->SetRules1(buffer);
    GWin->GetRules2(buffer);
    LevelsEditDialog->SetRules2(buffer);
    if (LevelsEditDialog->exec() != QDialog::Accepted) return;
    LevelsEditDialog->GetRules1(buffer);
    GWin->SetRules1(buffer);
    LevelsEditDialog->GetRules2(buffer);
    GWin->SetRules2(buffer);
    GWin->SetLevel(LevelsEditDialog->GetLevel());
    GWin->SaveRules();
}

TGWin* CreateModules() {
    auto* window = new TGWin;  // sets GWin
    LevelsEditDialog = new TLevelsEditDialog(window);
    cdm = new Tcdm;
    window->BindActions(*cdm);
    return window;
}
