// The rules editor's modal dialog.
#include "editor/LevelEditor.h"

#include "platform/Dialogs.h"
#include "platform/QtCanvas.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>
#include <QWindow>

#include <functional>

// The destructor clears this pointer only when it points to the dialog being destroyed.
TLevelsEditDialog* LevelsEditDialog = nullptr;

namespace {

// Page 2's edit panel is painted this colour, to tell it apart from page 1.
constexpr TColor clSecondPage = 0x00A59689;

// The bars built here cannot be dragged and show their buttons as text only.
QToolBar* Toolbar(QWidget* parent, const QString& caption) {
    auto* bar = new QToolBar(caption, parent);
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return bar;
}

// A toolbar's drop-down. A menu with nothing to show is not opened: its pop-up, empty
// and so unseen, would still hold the mouse and the keyboard and take the next click or Esc.
class TDropDownButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    // Only the left button is checked here; other buttons go to QToolButton as usual.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && !HasItems()) {
            event->accept();
            return;
        }
        QToolButton::mousePressEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        // Space and Select are the keys that open a tool button's menu, so only they are held back
        // when the menu is empty.
        const bool opens = event->key() == Qt::Key_Space || event->key() == Qt::Key_Select;
        if (opens && !HasItems()) {
            event->accept();
            return;
        }
        QToolButton::keyPressEvent(event);
    }

private:
    // A menu counts as having items only if at least one of its actions is visible. For example,
    // the "Редактирование" drop-down gets no actions, so its button never opens.
    bool HasItems() const {
        const QMenu* m = menu();
        if (!m) return false;
        for (const QAction* a : m->actions())
            if (a->isVisible()) return true;
        return false;
    }
};

// A drop-down menu on a toolbar.
QMenu* DropDown(QToolBar* bar, const QString& caption) {
    auto* menu = new QMenu(caption, bar);
    auto* button = new TDropDownButton(bar);
    button->setText(caption);
    button->setMenu(menu);
    // InstantPopup opens the menu on the press itself. This is the press that mousePressEvent
    // swallows when the menu is empty.
    button->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(button);
    return menu;
}

// Runs an action once, when events next run after the window was first exposed: the
// window paints itself as it handles its exposure, so the action comes after that paint.
class TAfterFirstExposure : public QObject {
public:
    // Parented to owner, so the filter is deleted with it even if the action never runs.
    TAfterFirstExposure(QWindow* window, QObject* owner, std::function<void()> action)
        : QObject(owner), FWindow(window), FAction(std::move(action)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        // FQueued lets only one queued Run wait at a time. Returning false lets the window handle
        // the exposure, and paint, before that queued call.
        if (event->type() == QEvent::Expose && !FQueued) {
            FQueued = true;
            QMetaObject::invokeMethod(this, [this] { Run(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Run() {
        // Cleared first, so that a later exposure can queue again if this one is skipped.
        FQueued = false;
        // An exposure that only hid the window is no paint: wait for the next one.
        if (!FWindow || !FWindow->isExposed()) return;
        // The filter is removed before the action, and the object deletes itself afterwards, so
        // the action runs exactly once.
        FWindow->removeEventFilter(this);
        FAction();
        deleteLater();
    }

    QPointer<QWindow> FWindow;
    std::function<void()> FAction;
    bool FQueued = false;
};

}  // namespace

TLevelsEditDialog::TLevelsEditDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint) {
    setWindowTitle(QStringLiteral("Правила и взаимосвязи  #  Rules and Links"));
    setFixedSize(846, 666);
    setFont(DesignFont("Arial", 13, true));

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(734, 91, 75, 25);
    Button1->setDefault(true);
    // OK accepts at once, and Cancel goes through Button2Click. Help gets no handler here.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setGeometry(734, 121, 75, 25);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    Button3 = new QPushButton(QStringLiteral("&Help"), this);
    Button3->setGeometry(734, 151, 75, 25);

    BuildBars();

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setGeometry(8, 36, 700, 604);
    // Created without a parent; addTab reparents each page to the tab widget.
    ts1 = new QWidget;
    ts2 = new QWidget;
    ts3 = new QWidget;
    ts4 = new QWidget;
    cxPageControl1->addTab(ts1, QStringLiteral("Правила 1"));
    cxPageControl1->addTab(ts2, QStringLiteral("Правила 2"));
    cxPageControl1->addTab(ts3, QStringLiteral("Уровни"));
    cxPageControl1->addTab(ts4, QStringLiteral("XXX"));

    // Each page's edit panel is moved to the page frame's origin; page 2 also gets its own colour
    // and heading.
    RulesEdFrame1 = new TRulesEdFrame(ts1, this);
    RulesEdFrame1->setGeometry(4, 4, 687, 587);
    RulesEdFrame1->EditPanel->move(0, 0);
    RulesEdFrame1->StaticText4->SetCaption(QStringLiteral("Редактирование правил 1"));
    RulesEdFrame2 = new TRulesEdFrame(ts2, this);
    RulesEdFrame2->setGeometry(4, 4, 690, 565);
    RulesEdFrame2->EditPanel->move(0, 0);
    RulesEdFrame2->EditPanel->SetColor(clSecondPage);
    RulesEdFrame2->StaticText4->SetCaption(QStringLiteral("Редактирование правил 2"));

    gb1 = new QGroupBox(QStringLiteral("gb1"), ts4);
    gb1->setGeometry(16, 16, 673, 345);
    dxBarDockControl2 = new QWidget(gb1);
    dxBarDockControl2->setGeometry(5, 11, 663, 29);
    auto* dock2 = new QHBoxLayout(dxBarDockControl2);
    dock2->setContentsMargins(0, 0, 0, 0);
    cbManager1Bar = Toolbar(dxBarDockControl2, QStringLiteral("Редактирование"));
    dock2->addWidget(cbManager1Bar);
    dock2->addStretch();
    // The fourth page's actions are added without handlers.
    cbManager1Bar->addAction(QStringLiteral("Копировать"));
    cbManager1Bar->addSeparator();
    cbManager1Bar->addAction(QStringLiteral("Вставить"));
    cbManager1Bar->addAction(QStringLiteral("|"));
    cbManager1Bar->addAction(QStringLiteral("Отразить: Вертикально"));
    cbManager1Bar->addAction(QStringLiteral("Горизонтально"));
    cbManager1Bar->addAction(QStringLiteral("Транспонировать"));

    BuildStatusBar();
    // Runs last, so that the hidden drawing covers every control built above.
    PrerenderAfterFirstPaint();
}

TLevelsEditDialog::~TLevelsEditDialog() {
    if (LevelsEditDialog == this) LevelsEditDialog = nullptr;
}

void TLevelsEditDialog::BuildBars() {
    dxBarDockControl1 = new QWidget(this);
    dxBarDockControl1->setGeometry(0, 0, 846, 29);
    auto* dock = new QHBoxLayout(dxBarDockControl1);
    dock->setContentsMargins(0, 0, 0, 0);
    dock->setSpacing(2);
    FilesBar = Toolbar(dxBarDockControl1, QStringLiteral("Файлы"));
    // The Files bar gets no buttons; the minimum width and the border keep it visible as an empty
    // box.
    FilesBar->setMinimumWidth(24);
    FilesBar->setStyleSheet("QToolBar { border: 1px solid palette(mid); }");
    MenuBar = Toolbar(dxBarDockControl1, QStringLiteral("Меню"));
    dock->addWidget(FilesBar);
    dock->addWidget(MenuBar);
    dock->addStretch();
    dxBarSubItem1 = DropDown(MenuBar, QStringLiteral("Файлы"));
    dxBarSubItem1->addAction(QStringLiteral("Закрыть редактор"));
    dxBarSubItem2 = DropDown(MenuBar, QStringLiteral("Редактирование"));
    // The popup menu and the four actions are owned by the dialog but placed on no bar, so they
    // are never shown.
    dxBarPopupMenu1 = new QMenu(this);
    for (const char* caption : {"Открыть файл правил", "Сохранить", "New Button", "Открыть"})
        FUnplacedItems.push_back(new QAction(QString::fromUtf8(caption), this));
}

void TLevelsEditDialog::BuildStatusBar() {
    sbEditLevel = new QStatusBar(this);
    // The status bar starts at y 646 with height 20, which ends at the dialog's fixed height of
    // 666.
    sbEditLevel->setGeometry(0, 646, 846, 20);
    sbEditLevel->setSizeGripEnabled(false);
    auto* empty = new QLabel(sbEditLevel);
    empty->setFixedWidth(150);
    auto* title = new QLabel(QStringLiteral("Редактирование правил"), sbEditLevel);
    title->setFixedWidth(182);
    title->setFrameStyle(QFrame::Panel | QFrame::Raised);
    sbEditLevel->addWidget(empty);
    sbEditLevel->addWidget(title);
    auto* keys = new QWidget(sbEditLevel);
    auto* row = new QHBoxLayout(keys);
    row->setContentsMargins(4, 0, 4, 0);
    for (const char* key : {"CAPS", "NUM", "SCRL", "INS"}) {
        auto* label = new QLabel(QString::fromLatin1(key), keys);
        label->setEnabled(false);  // the lock keys' states are not read
        row->addWidget(label);
    }
    sbEditLevel->addWidget(keys);
}

void TLevelsEditDialog::PrerenderAfterFirstPaint() {
    // One drawing while hidden polishes every control and caches the fonts' glyphs, which
    // would otherwise slow the first opening. It waits until the window the dialog goes
    // with has been painted, so that the start is not held up by it.
    const auto prerender = [this] {
        // If the dialog was shown before this ran, the hidden drawing is skipped.
        if (!isVisible()) grab();
    };
    QWindow* first = parentWidget() ? parentWidget()->window()->windowHandle() : nullptr;
    // With no parent, or a parent window already exposed, the drawing is simply deferred until
    // events next run.
    if (!first || first->isExposed())
        QTimer::singleShot(0, this, prerender);
    else
        new TAfterFirstExposure(first, this, prerender);
}

void TLevelsEditDialog::SetLevel(int level) {
    // Only the level is forwarded; the rules shown change only through SetRules1 and SetRules2.
    RulesEdFrame1->SetLevel(level);
    RulesEdFrame2->SetLevel(level);
}

void TLevelsEditDialog::Button2Click() {
    switch (AskYesNoCancel(QStringLiteral("Сохранить изменения ?"))) {
        case TDialogAnswer::Yes: done(QDialog::Accepted); break;
        case TDialogAnswer::No: done(QDialog::Rejected); break;
        // Cancel or a closed question box leaves every edit in place.
        default: break;  // stays open with every change
    }
}

void TLevelsEditDialog::keyPressEvent(QKeyEvent* event) {
    // Qt would take Esc to reject(), the close box's way out; here it is the Cancel button.
    if (event->matches(QKeySequence::Cancel)) {
        // click() emits clicked, which is connected to Button2Click, so Esc asks the same question
        // that Cancel does.
        Button2->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TLevelsEditDialog::showEvent(QShowEvent* event) {
    // The dialog is centred on the primary screen using its frame size, and again on each show. A
    // 860 x 700 frame on a 1920 x 1080 screen at (0, 0) moves to (530, 190).
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize outer = frameGeometry().size();
    move(screen.x() + (screen.width() - outer.width()) / 2, screen.y() + (screen.height() - outer.height()) / 2);
    QDialog::showEvent(event);
}
