#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <deque>
#include <qcoro/qcorotask.h>

class QWidget;

namespace quillmere {

// A modal question with text buttons: the confirmation and focus-mode dialogs.
struct Question {
    QString title;
    QString body;
    // Shown in red under the body; none when empty.
    QString warning;
    // The text buttons in order. The last one is the harmless answer, given also by Esc.
    QStringList answers;
};

// The one owner of the application's modal dialogs, next to the message bar. Dialogs open without a nested
// event loop: a coroutine awaits their end. A test can answer the next questions in advance.
class DialogOwner final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(DialogOwner)

public:
    // Dialogs open over `window`'s top-level window.
    explicit DialogOwner(QWidget& window);

    // Opens `dialog` modal (taking ownership; it is deleted once closed) and completes with its result code
    // when it closes, or with QDialog::Rejected when it is destroyed first. A dialog built with Qt::Popup
    // also closes (rejected) on a tap outside it.
    QCoro::Task<int> open(QDialog* dialog);
    // Asks `question` and completes with the chosen answer; Esc and closing give the last answer.
    QCoro::Task<QString> ask(Question question);

    // Tests: the next ask() completes with `answer` at once, without showing a dialog.
    void setNextAnswer(const QString& answer);
    // The dialog now open, if any.
    QDialog* current() const { return m_current; }

signals:
    void dialogOpened(QDialog* dialog);

private:
    QWidget& m_window;
    QPointer<QDialog> m_current;
    std::deque<QString> m_nextAnswers;
};

} // namespace quillmere
