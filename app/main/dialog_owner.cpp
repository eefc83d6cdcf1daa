/*
 * Builds question dialogs and shows any dialog modally over the window while a coroutine waits for
 * it. open() reparents the dialog, makes it delete itself on close, and turns its finishing or its
 * destruction into one settled signal that the coroutine awaits. ask() first hands out answers
 * queued by tests; otherwise it builds a dialog with one button per answer and maps the result
 * code back to that answer's text.
 */
#include "main/dialog_owner.h"

#include "components/general/text_button.h"
#include "main/theme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>
#include <qcoro/qcorosignal.h>

namespace quillmere {

namespace {
constexpr int titlePoints = 22;
constexpr int bodyPoints = 14;
constexpr int warningGap = 10;
constexpr int dialogPadding = 24;
constexpr int dialogWidth = 420;

// Turns the two ways a dialog can end (closed, or destroyed while open) into one signal, emitted once.
class DialogOutcome final : public QObject {
    Q_OBJECT

public:
    // A dialog closed normally emits finished and is then destroyed; this flag keeps the second
    // source from settling again.
    void settle(int result) {
        if (m_settled)
            return;
        m_settled = true;
        emit settled(result);
    }

signals:
    void settled(int result);

private:
    bool m_settled = false;
};

QLabel* createText(const QString& text, int points, QFont::Weight weight, const QString& objectName) {
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    // Plain text keeps a title or body containing markup from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(theme::font(points, weight));
    return label;
}

QDialog* createQuestionDialog(const Question& question) {
    auto* dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("questionDialog"));
    dialog->setWindowTitle(question.title);
    dialog->setAccessibleName(question.title);
    dialog->setFixedWidth(dialogWidth);

    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(dialogPadding, dialogPadding, dialogPadding, dialogPadding / 2);
    column->addWidget(createText(question.title, titlePoints, QFont::Normal, QStringLiteral("dialogTitle")));
    column->addSpacing(16);
    column->addWidget(createText(question.body, bodyPoints, QFont::Normal, QStringLiteral("dialogBody")));
    if (!question.warning.isEmpty()) {
        column->addSpacing(warningGap);
        QLabel* warning =
            createText(question.warning, bodyPoints, QFont::Normal, QStringLiteral("dialogWarning"));
        QPalette red = warning->palette();
        red.setColor(QPalette::WindowText, QColor::fromRgba(theme::errorRed));
        warning->setPalette(red);
        column->addWidget(warning);
    }
    column->addSpacing(16);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    // Buttons follow the answers' order. For answers {"Delete", "Cancel"}, Delete ends the dialog
    // with code 1 and Cancel with code 2.
    for (qsizetype index = 0; index < question.answers.size(); ++index) {
        auto* button = new TextButton(question.answers[index], theme::font(bodyPoints, QFont::Medium),
                                      QColor::fromRgba(theme::brown));
        button->setObjectName(QStringLiteral("answer%1").arg(index));
        // Result codes 1..n name the answers; 0 (rejected: Esc, closed) stands for the harmless last one.
        QObject::connect(button, &TextButton::clicked, dialog,
                         [dialog, code = int(index) + 1] { dialog->done(code); });
        actions->addWidget(button);
    }
    column->addLayout(actions);
    return dialog;
}
} // namespace

DialogOwner::DialogOwner(QWidget& window)
    : QObject(&window)
    , m_window(window) {}

QCoro::Task<int> DialogOwner::open(QDialog* dialog) {
    // A dialog built as a popup stays one: a tap outside it closes it, as Esc does.
    dialog->setParent(m_window.window(), dialog->windowType() == Qt::Popup ? Qt::Popup : Qt::Dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);

    // Owned by this coroutine frame, it stays alive until the awaited signal has fired.
    const auto outcome = std::make_unique<DialogOutcome>();
    connect(dialog, &QDialog::finished, outcome.get(), &DialogOutcome::settle);
    // Covers a dialog deleted before it finishes, for example with its window; the await then
    // completes with Rejected (0).
    connect(dialog, &QObject::destroyed, outcome.get(),
            [watcher = outcome.get()] { watcher->settle(QDialog::Rejected); });
    // A QPointer, so current() turns null once the dialog is deleted on close.
    m_current = dialog;
    dialog->open();
    emit dialogOpened(dialog);
    const int result = co_await qCoro(outcome.get(), &DialogOutcome::settled);
    co_return result;
}

QCoro::Task<QString> DialogOwner::ask(Question question) {
    // With no answers there is nothing to choose, so no dialog is shown.
    if (question.answers.isEmpty())
        co_return QString();
    // Queued answers are used first in, first out, and are not checked against the question's
    // answers.
    if (!m_nextAnswers.empty()) {
        QString answer = std::move(m_nextAnswers.front());
        m_nextAnswers.pop_front();
        co_return answer;
    }
    const int result = co_await open(createQuestionDialog(question));
    // Codes outside 1..n give the last answer: with two answers, Esc's 0 yields the second.
    if (result < 1 || result > question.answers.size())
        co_return question.answers.last();
    co_return question.answers[result - 1];
}

void DialogOwner::setNextAnswer(const QString& answer) {
    m_nextAnswers.push_back(answer);
}

} // namespace quillmere

#include "dialog_owner.moc"
