/*
 * Runs the password-reset screen on the shared sign-in page: an e-mail field, a busy-aware reset
 * button, a link back to sign-in and a note about spam folders. resetPassword sends the trimmed
 * address to the account client, and on success returns to the login screen. On any exception it
 * clears the busy state and shows the one fixed error text.
 */
#include "components/general/reset_password_widget.h"

#include "backend/account_client.h"
#include "components/general/busy_button.h"
#include "components/general/outlined_field.h"
#include "components/general/sign_in_page.h"
#include "components/general/text_button.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/message_bar.h"
#include "main/shell.h"
#include "main/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <exception>

namespace quillmere {

namespace {
const QString failureMessage = QStringLiteral("Email is missing or incorrect");
constexpr int linkPoints = 14;
constexpr int notePoints = 14;

// The text has an explicit line break, so the note always shows two centred lines in bold.
QLabel* createSpamNote() {
    auto* note = new QLabel(QStringLiteral("Please check your email for a reset link, \n"
                                           "Note that email may arrive in spam folder."));
    note->setObjectName(QStringLiteral("resetNote"));
    note->setTextFormat(Qt::PlainText);
    note->setAlignment(Qt::AlignCenter);
    note->setFont(theme::font(notePoints, QFont::Bold));
    return note;
}
} // namespace

ResetPasswordWidget::ResetPasswordWidget(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_email(createEmailField(QStringLiteral("email")))
    , m_resetButton(new BusyButton(QStringLiteral("Reset password"))) {
    setObjectName(QStringLiteral("resetPasswordWidget"));
    m_resetButton->setObjectName(QStringLiteral("resetButton"));

    // The underline is what sets the link apart from plain text, since TextButton paints no box.
    QFont linkFont = theme::font(linkPoints);
    linkFont.setUnderline(true);
    auto* backToLogin =
        new TextButton(QStringLiteral("Back to Login"), linkFont, QColor::fromRgba(theme::brown));
    backToLogin->setObjectName(QStringLiteral("backToLogin"));

    QVBoxLayout& column = layOutSignInPage(*this);
    column.addWidget(createBrownLogo());
    column.addSpacing(20);
    column.addWidget(createBrownText(QStringLiteral("Reset you account password"), 23, QFont::Bold,
                                     QStringLiteral("resetTitle")));
    column.addSpacing(30);
    column.addWidget(m_email);
    column.addSpacing(30);
    column.addWidget(m_resetButton);
    column.addSpacing(20);
    column.addWidget(backToLogin, 0, Qt::AlignHCenter);
    column.addSpacing(20);
    column.addWidget(createSpamNote());
    column.addSpacing(30);
    column.addWidget(createRightsFooter());

    // Each press starts a detached resetPassword; a press during a running request returns at once
    // because the button is busy.
    connect(m_resetButton, &BusyButton::clicked, this,
            [this] { startDetached(resetPassword(), logAuth(), QStringLiteral("Password reset")); });
    connect(backToLogin, &TextButton::clicked, this, [this] { m_shell.replace(ScreenId::Login); });
}

// The trimmed address is sent as it is, empty or not; only an exception from the client counts as
// a refusal. After the co_await the widget may be gone, so `alive` is checked before the screen or
// the button is touched.
QCoro::Task<void> ResetPasswordWidget::resetPassword() {
    if (m_resetButton->isBusy())
        co_return;
    const QPointer<ResetPasswordWidget> alive(this);
    m_resetButton->setBusy(true);

    AccountClient& account = m_shell.app().account;
    try {
        // On success the busy state is never cleared here, because the screen is replaced straight
        // after.
        co_await account.sendPasswordResetEmail(m_email->text().trimmed());
        if (!alive)
            co_return;
        m_shell.replace(ScreenId::Login);
        co_return;
    } catch (const std::exception& error) {
        // Every std::exception lands here, whatever its cause, and the user always sees the same
        // failure text.
        qCInfo(logAuth).noquote() << "Password reset refused:" << error.what();
    }
    if (!alive)
        co_return;
    m_resetButton->setBusy(false);
    m_shell.messageBar().showError(failureMessage);
}

} // namespace quillmere
