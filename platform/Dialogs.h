// Modal message boxes behind small functions, so tests can answer them.
#pragma once

#include <QString>

#include <functional>

class QWidget;

enum class TDialogKind { Warning, IoError, YesNoCancel };
enum class TDialogAnswer { Ok, Yes, No, Cancel };

// A warning with the platform's title and icon and one OK button.
void ShowWarning(const QString& text);
// The error box of a failed file operation: stop icon, one OK button.
void ShowIoError(const QString& text);
// A question with Yes (the default), No and Cancel.
TDialogAnswer AskYesNoCancel(const QString& text);

// While a hook is set no box is shown: the hook gets the box and gives its answer.
using TDialogHook = std::function<TDialogAnswer(TDialogKind kind, const QString& text)>;
void SetDialogHook(TDialogHook hook);
