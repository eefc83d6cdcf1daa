/*
 * A stacked widget with four pages in fixed order: a blank loading page, the empty message, the
 * failure message and the caller's content widget. Each show method records the state and raises
 * its page through switchTo, so state() names the visible page as long as only these methods
 * change it. Both message pages have their own reload button, and both buttons emit the one
 * reloadRequested signal.
 */
#include "components/common/load_state_view.h"

#include "components/general/text_button.h"
#include "main/theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillmere {

namespace {
constexpr int messagePoints = 14;
constexpr int reloadGap = 5;
const QString reloadText = QStringLiteral("reload");
} // namespace

LoadStateView::LoadStateView(const QString& emptyText, QWidget* content, QWidget* parent)
    : QStackedWidget(parent)
    , m_loadingPage(new QWidget)
    , m_error(new QLabel)
    , m_content(content) {
    setObjectName(QStringLiteral("loadStateView"));
    m_loadingPage->setObjectName(QStringLiteral("loadingPage"));
    m_loadingPage->setAccessibleName(QStringLiteral("Loading"));

    auto* emptyMessage = new QLabel(emptyText);
    emptyMessage->setObjectName(QStringLiteral("emptyText"));
    // The empty label is handed to its page and not kept; only the error label is stored, because
    // its text changes with each failure.
    m_emptyPage = createMessagePage(emptyMessage, QStringLiteral("emptyPage"));

    m_error->setObjectName(QStringLiteral("loadError"));
    m_error->setWordWrap(true);
    QPalette red = m_error->palette();
    red.setColor(QPalette::WindowText, QColor::fromRgba(theme::errorRed));
    m_error->setPalette(red);
    m_failedPage = createMessagePage(m_error, QStringLiteral("failedPage"));

    addWidget(m_loadingPage);
    addWidget(m_emptyPage);
    addWidget(m_failedPage);
    // Adding the content widget to the stack reparents it, and the stack then owns it.
    addWidget(m_content);
    // The view starts on the loading page, matching m_state's initial Loading.
    setCurrentWidget(m_loadingPage);
}

QWidget* LoadStateView::createMessagePage(QLabel* message, const QString& objectName) {
    auto* page = new QWidget;
    page->setObjectName(objectName);
    message->setFont(theme::font(messagePoints));
    message->setAlignment(Qt::AlignCenter);
    // Plain text shows error texts literally, even if they contain markup.
    message->setTextFormat(Qt::PlainText);

    QFont reloadFont = theme::font(messagePoints);
    reloadFont.setUnderline(true);
    auto* reload = new TextButton(reloadText, reloadFont, QColor::fromRgba(theme::brown));
    reload->setObjectName(QStringLiteral("reloadButton"));
    // Connected for each page, so either page's button emits the same signal.
    connect(reload, &TextButton::clicked, this, &LoadStateView::reloadRequested);

    auto* column = new QVBoxLayout(page);
    column->addStretch();
    column->addWidget(message, 0, Qt::AlignHCenter);
    column->addSpacing(reloadGap);
    column->addWidget(reload, 0, Qt::AlignHCenter);
    column->addStretch();
    return page;
}

void LoadStateView::showLoading() {
    switchTo(State::Loading, m_loadingPage);
}

void LoadStateView::showEmpty() {
    switchTo(State::Empty, m_emptyPage);
}

void LoadStateView::showFailed(const QString& error) {
    // For example, an error of "timeout" shows "The list could not be loaded: timeout".
    m_error->setText(QStringLiteral("The list could not be loaded: %1").arg(error));
    switchTo(State::Failed, m_failedPage);
}

void LoadStateView::showLoaded() {
    switchTo(State::Loaded, m_content);
}

void LoadStateView::switchTo(State state, QWidget* page) {
    m_state = state;
    setCurrentWidget(page);
}

} // namespace quillmere
