/*
 * Runs the sign-in screen: it builds the e-mail, password and "Remember Me" column on the shared
 * sign-in page, signs in through the account client and opens the dashboard on success. The
 * sign-in button and the "Remember Me" box each start a detached coroutine, signIn or
 * _handleRemeberMe, and both write the state-store entry `loggedUser`. signIn marks the button
 * busy for the whole attempt, so repeated presses are dropped. After every suspension it checks
 * that the widget still exists before touching its members.
 */
#include "components/general/login_desktop.h"

#include "backend/account_client.h"
#include "backend/service_error.h"
#include "components/common/instruction_paragraph.h"
#include "components/general/brown_check_box.h"
#include "components/general/busy_button.h"
#include "components/general/outlined_field.h"
#include "components/general/password_field.h"
#include "components/general/sign_in_page.h"
#include "components/general/text_button.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/first_provider_hint.h"
#include "main/message_bar.h"
#include "main/shell.h"
#include "main/signed_in_user.h"
#include "main/theme.h"
#include "singleton/singleton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <exception>

namespace quillmere {

namespace {
const QString loggedUserKey = QStringLiteral("loggedUser");
const QString failureMessage = QStringLiteral("Email or Passowrd incorrect");
// No answer at all (no route, refused, timed out) is not a wrong password: retyping would not help.
const QString unreachableMessage =
    QStringLiteral("Cannot reach the server. Check the connection and try again.");
// The task name under which clearing `loggedUser` after a failed attempt is logged.
const QString forgettingSignIn = QStringLiteral("Forgetting the remembered sign-in");
constexpr int rowTextPoints = 14;
} // namespace

// The widgets are added to the column top to bottom in the order they appear, and the addSpacing
// calls set every gap, since the page column itself has no spacing.
LoginDesktop::LoginDesktop(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_email(createEmailField(QStringLiteral("email")))
    , m_password(new PasswordField)
    , m_rememberBox(new BrownCheckBox)
    , m_signInButton(new BusyButton(QStringLiteral("Login"))) {
    setObjectName(QStringLiteral("loginDesktop"));
    m_signInButton->setObjectName(QStringLiteral("loginButton"));

    QVBoxLayout& column = layOutSignInPage(*this);
    column.addWidget(createBrownLogo());
    column.addSpacing(20);
    column.addWidget(
        createBrownText(QStringLiteral("Welcome back,"), 16, QFont::Medium, QStringLiteral("welcomeText")));
    column.addSpacing(4);
    column.addWidget(createBrownText(QStringLiteral("Login to your account"), 23, QFont::Bold,
                                     QStringLiteral("loginTitle")));
    column.addSpacing(30);
    // The hint paragraph and the 20-point gap after it appear only when firstProviderHint returns
    // a non-empty text; otherwise the e-mail field follows the title directly.
    if (const QString hint = firstProviderHint(shell.app()); !hint.isEmpty()) {
        auto* hintText = new InstructionParagraph(hint);
        hintText->setObjectName(QStringLiteral("firstProviderHint"));
        hintText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        column.addWidget(hintText);
        column.addSpacing(20);
    }
    column.addWidget(m_email);
    column.addSpacing(20);
    column.addWidget(m_password);
    column.addSpacing(12);
    column.addLayout(createRememberRow());
    column.addSpacing(30);
    column.addWidget(m_signInButton);
    column.addSpacing(30);
    column.addWidget(createRightsFooter());

    // Each press starts a new detached signIn; signIn itself returns at once while an earlier
    // attempt keeps the button busy.
    connect(m_signInButton, &BusyButton::clicked, this,
            [this] { startDetached(signIn(), logAuth(), QStringLiteral("Sign-in")); });
}

// Builds the row under the password field: the box and its label at the left, a stretch, then the
// "Forgot your password?" link at the right. It also connects the box's `toggled` to
// _handleRemeberMe.
QLayout* LoginDesktop::createRememberRow() {
    m_rememberBox->setObjectName(QStringLiteral("rememberMe"));
    m_rememberBox->setAccessibleName(QStringLiteral("Remember Me"));
    // The box's checked state is the one source of truth: `toggled` follows every way of changing it (a
    // click, the space bar, an assistive tool's "Toggle" action), where `clicked` misses the last.
    connect(m_rememberBox, &QCheckBox::toggled, this, [this](bool ticked) {
        startDetached(_handleRemeberMe(ticked), logState(), QStringLiteral("Remember Me"));
    });

    const QFont rowFont = theme::font(rowTextPoints);
    auto* rememberLabel =
        new TextButton(QStringLiteral("Remember Me"), rowFont, palette().color(QPalette::WindowText));
    rememberLabel->setObjectName(QStringLiteral("rememberMeLabel"));
    // The box next to it already takes keyboard focus.
    rememberLabel->setFocusPolicy(Qt::NoFocus);
    // A click on the label flips the box, so it reaches _handleRemeberMe through the same
    // `toggled` signal as a click on the box.
    connect(rememberLabel, &TextButton::clicked, m_rememberBox, &QCheckBox::toggle);

    auto* forgotPassword = new TextButton(QStringLiteral("Forgot your password?"), rowFont,
                                          palette().color(QPalette::WindowText));
    forgotPassword->setObjectName(QStringLiteral("forgotPassword"));
    // Opens the reset screen in place of this one; nothing typed here is handed on.
    connect(forgotPassword, &TextButton::clicked, this, [this] { m_shell.replace(ScreenId::ResetPassword); });

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_rememberBox);
    row->addWidget(rememberLabel);
    row->addStretch();
    row->addWidget(forgotPassword);
    return row;
}

// When value differs from the box, it only moves the box and returns; the resulting `toggled` call
// then finds them equal and does the work. Ticking stores nothing: credentials are written only by
// a successful signIn. Unticking empties `loggedUser` at once.
QCoro::Task<void> LoginDesktop::_handleRemeberMe(bool value) {
    if (m_rememberBox->isChecked() != value) {
        // The box's `toggled` brings the new state back here.
        m_rememberBox->setChecked(value);
        co_return;
    }
    if (!value)
        co_await Singleton::setSingleton(loggedUserKey, nlohmann::ordered_json::object());
}

// Signs in with the trimmed fields. On success it empties `loggedUser`, stores the credentials
// again only if the box is ticked, stores the signed-in user and replaces the screen with the
// dashboard. Any exception, or a sign-in that leaves no account signed in, falls through to the
// shared failure path below.
QCoro::Task<void> LoginDesktop::signIn() {
    if (m_signInButton->isBusy())
        co_return;
    // The screen can be replaced and this widget destroyed while a call is suspended; `alive`
    // turns null then, and each check after a co_await returns before any member is used.
    const QPointer<LoginDesktop> alive(this);
    m_signInButton->setBusy(true);

    const QString email = m_email->text().trimmed();
    // The password is trimmed as well, so leading and trailing spaces are never sent and never
    // remembered.
    const QString password = m_password->text().trimmed();
    // Stays the wrong-credentials text unless the error shows that the server gave no answer.
    QString message = failureMessage;
    AccountClient& account = m_shell.app().account;
    FirestoreClient& store = m_shell.app().store;
    try {
        co_await account.signInWithPassword(email, password);
        if (!alive)
            co_return;
        if (account.isSignedIn()) {
            // Emptied first, so a successful sign-in with the box unticked leaves no earlier
            // remembered credentials behind.
            co_await Singleton::setSingleton(loggedUserKey, nlohmann::ordered_json::object());
            if (!alive)
                co_return;
            if (m_rememberBox->isChecked()) {
                // Built before the co_await: GCC cannot keep a braced list alive across a suspension.
                const nlohmann::ordered_json remembered = {{"email", email.toStdString()},
                                                           {"password", password.toStdString()}};
                co_await Singleton::setSingleton(loggedUserKey, remembered);
                if (!alive)
                    co_return;
            }
            co_await storeSignedInUser(store, email);
            if (!alive)
                co_return;
            m_shell.replace(ScreenId::Dashboard);
            co_return;
        }
        // No exception was thrown, yet no account is signed in: this is logged and handled like a
        // failed attempt, with the default message.
        qCWarning(logAuth) << "The account service accepted the sign-in, yet no account is signed in";
    } catch (const ServiceError& error) {
        qCInfo(logAuth).noquote() << "Sign-in failed:" << error.what();
        // An HTTP status of 0 means no response came back, so the message changes to the
        // unreachable text; any real status keeps the wrong-credentials text.
        if (error.httpStatus() == 0)
            message = unreachableMessage;
    } catch (const std::exception& error) {
        qCInfo(logAuth).noquote() << "Sign-in failed:" << error.what();
    }

    // A failed attempt never leaves credentials remembered.
    startDetached(Singleton::setSingleton(loggedUserKey, nlohmann::ordered_json::object()), logState(),
                  forgettingSignIn);
    // The forgetting task is detached, so this check covers only the moments before it; the button
    // and message bar are used only while the widget still exists.
    if (!alive)
        co_return;
    m_signInButton->setBusy(false);
    m_shell.messageBar().showError(message);
}

} // namespace quillmere
