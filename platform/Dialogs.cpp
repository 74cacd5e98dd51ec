// Modal message boxes behind small functions, so tests can answer them.
#include "platform/Dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace {

TDialogHook& Hook() {
    // Empty until SetDialogHook is called, so real boxes are shown by default.
    static TDialogHook hook;
    return hook;
}

// Can be null when no window of the program is active; the box then has no parent.
QWidget* Owner() { return QApplication::activeWindow(); }

// The texts break their lines with a lone carriage return, which a label does not show.
QString Shown(QString text) { return text.replace('\r', '\n'); }

}  // namespace

// Passing an empty function brings the real boxes back.
void SetDialogHook(TDialogHook hook) { Hook() = std::move(hook); }

void ShowWarning(const QString& text) {
    if (Hook()) {
        Hook()(TDialogKind::Warning, text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QApplication::translate("Dialogs", "Warning"), Shown(text), QMessageBox::Ok,
                    Owner());
    box.exec();
}

void ShowIoError(const QString& text) {
    if (Hook()) {
        Hook()(TDialogKind::IoError, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), Shown(text), QMessageBox::Ok, Owner());
    box.exec();
}

TDialogAnswer AskYesNoCancel(const QString& text) {
    // The hook's answer is returned as is. For the two OK-only boxes the answer is ignored.
    if (Hook()) return Hook()(TDialogKind::YesNoCancel, text);
    QMessageBox box(QMessageBox::Question, QApplication::translate("Dialogs", "Confirm"), Shown(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Owner());
    box.setDefaultButton(QMessageBox::Yes);
    // Any result other than Yes or No, such as closing with Esc, counts as Cancel.
    switch (box.exec()) {
        case QMessageBox::Yes: return TDialogAnswer::Yes;
        case QMessageBox::No: return TDialogAnswer::No;
        default: return TDialogAnswer::Cancel;
    }
}
