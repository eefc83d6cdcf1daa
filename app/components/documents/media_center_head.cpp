/*
 * Builds the media center's title row and runs the store-wide integrity check behind its button. A
 * click starts checkDocumentsIntegrity as a detached coroutine. Each run takes a new number from
 * m_latestCheck and adds one to m_runningChecks, and updateBusyLook shows the ring and the
 * progress text while that count is above zero. Progress reaches the label through a callback that
 * calls showProgress. When a run ends it gives back its count, then either reports an error on the
 * message bar or replaces the current screen with the documents screen.
 */
#include "components/documents/media_center_head.h"

#include "components/common/action_button.h"
#include "components/common/progress_ring.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/message_bar.h"
#include "main/shell.h"
#include "main/theme.h"
#include "models/document_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <exception>

namespace quillmere {

namespace {
constexpr int titlePoints = 26;
constexpr int progressPoints = 14;
constexpr int margin = 15;
constexpr int indicatorSize = 20;
constexpr qreal indicatorStroke = 3;
constexpr int indicatorGap = 20;
} // namespace

MediaCenterHead::MediaCenterHead(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_indicator(new ProgressRing(indicatorSize, indicatorStroke, QColor::fromRgba(theme::brown)))
    , m_progress(new QLabel)
    , m_checkButton(createActionButton(QStringLiteral("Check Documents Integrity"),
                                       QStringLiteral("icons/verified_user.svg"), ButtonLook::White,
                                       QStringLiteral("checkDocumentsIntegrity"))) {
    setObjectName(QStringLiteral("mediaCenterHead"));
    setAutoFillBackground(true);

    auto* title = new QLabel(QStringLiteral("Media Center"));
    title->setObjectName(QStringLiteral("mediaCenterTitle"));
    title->setFont(theme::font(titlePoints, QFont::Bold));

    m_indicator->setObjectName(QStringLiteral("integrityIndicator"));
    m_progress->setObjectName(QStringLiteral("integrityProgress"));
    m_progress->setFont(theme::font(progressPoints));
    // The progress text takes the theme's brown through the label's WindowText palette role.
    QPalette brown = m_progress->palette();
    brown.setColor(QPalette::WindowText, QColor::fromRgba(theme::brown));
    m_progress->setPalette(brown);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(margin, margin, margin, margin);
    row->addWidget(title);
    row->addStretch();
    row->addWidget(m_indicator);
    row->addSpacing(8);
    row->addWidget(m_progress);
    row->addSpacing(indicatorGap);
    row->addWidget(m_checkButton);
    // Hides the ring and the progress text at start, since m_runningChecks is still zero.
    updateBusyLook();

    connect(m_checkButton, &QPushButton::clicked, this, [this] {
        startDetached(checkDocumentsIntegrity(), logStore(), QStringLiteral("Documents integrity check"));
    });
}

QCoro::Task<void> MediaCenterHead::checkDocumentsIntegrity() {
    // The coroutine can outlive the head; every member access after the co_await is guarded by
    // this pointer, which becomes null once the head is destroyed.
    const QPointer<MediaCenterHead> alive(this);
    // Example: two quick clicks give checks 1 and 2 with m_runningChecks at 2; the first run's
    // progress is then ignored, and the ring stays until both runs have finished.
    const quint64 check = ++m_latestCheck;
    ++m_runningChecks;
    // Clears the previous run's text, so the label stays empty until this run's first progress
    // report.
    m_progress->clear();
    updateBusyLook();
    // Only the latest check reports its progress, and never to a head that is gone.
    auto progress = [alive, check](int checked, int total) {
        if (alive && alive->m_latestCheck == check)
            alive->showProgress(checked, total);
    };
    bool finished = true;
    try {
        co_await checkAllDocumentsIntegrity(m_shell.app().store, progress);
    } catch (const std::exception& error) {
        qCWarning(logStore).noquote() << "Documents integrity check failed:" << error.what();
        finished = false;
    }
    // If the head was destroyed meanwhile, nothing more is done, not even the error report.
    if (!alive)
        co_return;
    --m_runningChecks;
    updateBusyLook();
    if (!finished) {
        m_shell.messageBar().showError(QStringLiteral("The documents could not be checked"));
        co_return;
    }
    // Only a run that threw nothing gets here; replacing the screen with ScreenId::Documents is
    // what shows the media center afresh.
    m_shell.replace(ScreenId::Documents);
}

void MediaCenterHead::showProgress(int checked, int total) {
    // Example: 3 of 10 gives "Checked 3 of 10"; both numbers come from the check itself.
    m_progress->setText(QStringLiteral("Checked %1 of %2").arg(checked).arg(total));
}

void MediaCenterHead::updateBusyLook() {
    m_indicator->setVisible(isBusy());
    m_progress->setVisible(isBusy());
}

} // namespace quillmere
