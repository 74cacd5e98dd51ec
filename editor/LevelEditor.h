// The rules editor's modal dialog: two rule-set pages, OK and a Cancel that asks first.
#pragma once

#include "editor/RulesEditorFrame.h"
#include "game/Rules.h"

#include <QDialog>

#include <vector>

class QAction;
class QGroupBox;
class QMenu;
class QStatusBar;
class QTabWidget;
class QToolBar;

class TLevelsEditDialog : public QDialog {
    Q_OBJECT
public:
    // Built hidden; shown by each modal run.
    explicit TLevelsEditDialog(QWidget* parent = nullptr);
    ~TLevelsEditDialog() override;

    // Page 1's level.
    int GetLevel() const { return RulesEdFrame1->GetLevel(); }
    // Both pages' level and label only; SetRules1 and SetRules2 show it.
    void SetLevel(int level);
    void GetRules1(TRuleSet& rules) { RulesEdFrame1->GetRules(rules); }
    void GetRules2(TRuleSet& rules) { RulesEdFrame2->GetRules(rules); }
    void SetRules1(const TRuleSet& rules) { RulesEdFrame1->SetRules(rules); }
    void SetRules2(const TRuleSet& rules) { RulesEdFrame2->SetRules(rules); }

    // Asks whether to keep the changes: Yes ends the run as OK, No as Cancel, and any
    // other answer leaves the dialog open.
    void Button2Click();

    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;  // OK, Cancel, &Help
    QWidget* dxBarDockControl1 = nullptr;
    QToolBar *FilesBar = nullptr, *MenuBar = nullptr;      // "Файлы", "Меню"
    QMenu *dxBarSubItem1 = nullptr, *dxBarSubItem2 = nullptr;  // "Файлы", "Редактирование"
    QMenu* dxBarPopupMenu1 = nullptr;
    QTabWidget* cxPageControl1 = nullptr;
    QWidget *ts1 = nullptr, *ts2 = nullptr, *ts3 = nullptr, *ts4 = nullptr;
    QGroupBox* gb1 = nullptr;
    QWidget* dxBarDockControl2 = nullptr;
    QToolBar* cbManager1Bar = nullptr;  // "Редактирование"
    QStatusBar* sbEditLevel = nullptr;
    TRulesEdFrame *RulesEdFrame1 = nullptr, *RulesEdFrame2 = nullptr;

protected:
    // Esc is the Cancel button's key; the close box alone ends the run without asking.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildBars();
    void BuildStatusBar();
    void PrerenderAfterFirstPaint();
    std::vector<QAction*> FUnplacedItems;  // held by the bars but on no toolbar
};

extern TLevelsEditDialog* LevelsEditDialog;
