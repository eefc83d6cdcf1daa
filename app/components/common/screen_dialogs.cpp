/*
 * Builds the confirmation questions and the coroutines that turn answers into navigation. Focus
 * mode is written to the state store, and screen replacements wait for the shell's replace delay.
 * A QPointer guards the widget after every co_await, because the widget may be deleted while the
 * coroutine is suspended.
 */
#include "components/common/screen_dialogs.h"

#include "main/navigator.h"
#include "main/shell.h"
#include "singleton/singleton.h"
#include "singleton/state_keys.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotimer.h>

namespace quillmere {

Question deletionQuestion(const QString& title, const QString& body, const QString& warning) {
    return Question{title, body, warning, {deleteAnswer, cancelAnswer}};
}

Question exitFocusModeQuestion() {
    return Question{
        QStringLiteral("Exit Focus Mode"),
        QStringLiteral("Are you sure you want to exit focus mode?"),
        QStringLiteral("By exiting, you will lose all the un-saved data you have enterned so far?"),
        {sureAnswer, cancelAnswer}};
}

namespace {
nlohmann::ordered_json focusModeEntry(bool on) {
    // The stored entry is an object holding a single "status" boolean.
    return {{"status", on}};
}

// A screen already replaced (its deletion is only scheduled) no longer decides where the app goes.
bool isOnView(const Shell& shell, const QWidget& context) {
    const QWidget* const top = shell.navigator().top();
    // The check is true when the top screen is the context itself or contains it, so a widget
    // inside the screen also counts.
    return top && (top == &context || top->isAncestorOf(&context));
}
} // namespace

QCoro::Task<void> setFocusMode(bool on) {
    co_await Singleton::setSingleton(StateKey::lockNavigation, focusModeEntry(on));
}

QCoro::Task<void> replaceAfterDelay(Shell& shell, QWidget& context, ScreenId target) {
    const QPointer<QWidget> alive(&context);
    co_await QCoro::sleepFor(shell.timings().replaceDelay);
    // The QPointer is checked first because isOnView dereferences the widget.
    if (!alive || !isOnView(shell, *alive))
        co_return;
    shell.replace(target);
}

QCoro::Task<void> showExitFocusModeDialog(Shell& shell, QWidget& editor, ScreenId target) {
    const QPointer<QWidget> alive(&editor);
    const QString answer = co_await shell.dialogs().ask(exitFocusModeQuestion());
    // Any answer other than "Sure" leaves focus mode and the screen as they are.
    if (!alive || answer != sureAnswer)
        co_return;
    co_await setFocusMode(false);
    // The store write can outlast the editor, so the guard is checked again before going on.
    if (!alive)
        co_return;
    co_await replaceAfterDelay(shell, *alive, target);
}

} // namespace quillmere
