#pragma once

#include "main/dialog_owner.h"
#include "main/shell.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace quillmere {

inline const QString deleteAnswer = QStringLiteral("Delete");
inline const QString cancelAnswer = QStringLiteral("Cancel");
inline const QString sureAnswer = QStringLiteral("Sure");

// A delete confirmation: `title`, `body` and an optional red `warning`, answered "Delete" or "Cancel".
Question deletionQuestion(const QString& title, const QString& body, const QString& warning = QString());

// The editors' focus-mode question, answered "Sure" or "Cancel".
Question exitFocusModeQuestion();

// Switches focus mode (the `lockNavigation` entry) on or off and waits for the write.
QCoro::Task<void> setFocusMode(bool on);

// After the shell's replace delay, replaces the screen with `target` — unless `context` (the screen that
// asked) has closed meanwhile, so a late replace never closes a screen the provider has moved on to.
QCoro::Task<void> replaceAfterDelay(Shell& shell, QWidget& context, ScreenId target);

// The editors' "Exit Focus Mode" dialog. On "Sure": focus mode off, then after the replace delay the list
// `target` in place of the editor (unsaved input is dropped). On "Cancel" nothing changes.
QCoro::Task<void> showExitFocusModeDialog(Shell& shell, QWidget& editor, ScreenId target);

} // namespace quillmere
