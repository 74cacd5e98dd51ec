// One page of the rules editor: one whole rule set, edited one level at a time in 16
// matrix frames that stand around a central area where their handles stand around the
// board.
#pragma once

#include "editor/EditFrame.h"
#include "editor/HorEditFrame.h"
#include "editor/VertEditFrame.h"
#include "game/Rules.h"
#include "platform/Controls.h"
#include "platform/Panels.h"

#include <QPushButton>
#include <QWidget>

#include <functional>

class TRulesEdFrame : public QWidget, public TComponent {
    Q_OBJECT
public:
    TRulesEdFrame(QWidget* parent, QObject* owner);

    // The 16 matrices shown into level FLevel of FRules, and back.
    void StoreLevel();
    void ShowLevel();

    // Stores the level shown first.
    void GetRules(TRuleSet& rules);
    // Shows FLevel of the new set.
    void SetRules(const TRuleSet& rules);
    int GetLevel() const { return FLevel; }
    // The level and its label only: the matrices keep showing what they showed until
    // SetRules follows.
    void SetLevel(int level);

    // Steps the level shown as the main window's level display does.
    void StaticText1MouseDown(QObject* sender, TMouseButton button, TShiftState shift, QPoint global);

    // Replaces target's matrix of the level shown with source's, moved and turned for
    // target's side and place; cells changed on the page before are kept.
    void CopyMatrix(TEdMx* source, TEdMx* target);

    TRuleSet FRules{};
    TRuleMatrix FScratch{};
    int FLevel = 0;  // 0 until the first SetLevel

    TPanel* EditPanel = nullptr;
    TShape *Shape17 = nullptr, *Shape19 = nullptr, *Shape20 = nullptr, *Shape1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;
    QPushButton *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr;
    TStaticText* StaticText1 = nullptr;  // the level label
    TStaticText* StaticText2 = nullptr;  // "Отразить"
    TStaticText* StaticText4 = nullptr;  // the title
    TStaticText* StaticText5 = nullptr;  // "Уровень"
    THorEd *HorEd1 = nullptr, *HorEd2 = nullptr;
    TVertEd *VertEd1 = nullptr, *VertEd2 = nullptr;

private:
    // Every matrix frame of the edit panel's side groups with its handle, found by tags.
    void ForEachMatrix(const std::function<void(int handle, TEdMx& matrix)>& action);
};
