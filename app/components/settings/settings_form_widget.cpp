/*
 * Builds the account form and runs its two actions as detached coroutines. The constructor reads
 * the signed-in user entry into m_user and the two fields. It then lays out the name and e-mail
 * grid, the update row and the reset section. Each click starts a coroutine that first takes
 * m_busy. While the lock is held, both buttons are disabled and any further click returns at once.
 * On success the update stores the new name, and both actions end by signing out to the sign-in
 * screen. On failure the error is logged, and the message bar shows it only if the form still
 * exists.
 */
#include "components/settings/settings_form_widget.h"

#include "backend/account_client.h"
#include "components/common/action_button.h"
#include "components/common/busy_scope.h"
#include "components/common/form_field.h"
#include "components/dashboard/signed_in_user_entry.h"
#include "components/settings/reset_email_button.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "helpers/validators.h"
#include "main/message_bar.h"
#include "main/shell.h"
#include "main/sign_out.h"
#include "main/theme.h"
#include "singleton/singleton.h"
#include "singleton/state_keys.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <stdexcept>

namespace quillmere {

namespace {
constexpr int columnGap = 20;
constexpr int sectionGap = 30;
constexpr int lineGap = 10;
constexpr int disabledOpacityPercent = 70;
// Column stretches: the name column gets 2/5 of the grid's spare width and the e-mail column 3/5,
// e.g. 200 and 300 of 500 px.
constexpr int nameShare = 2;
constexpr int emailShare = 3;
constexpr int formMaximumWidth = 900;

// Plain-text, word-wrapping label in the theme font at the given size and weight; every heading
// and note of the form is made here.
QLabel* createText(const QString& text, int points, QFont::Weight weight, const QString& objectName) {
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(theme::font(points, weight));
    return label;
}

// Copy of the signed-in user with only the name changed, as JSON for the `user` state entry;
// m_user itself is left untouched.
nlohmann::ordered_json renamedUserEntry(const User& user, const QString& name) {
    User renamed = user;
    renamed.name = name;
    return renamed.toJson();
}
} // namespace

SettingsFormWidget::SettingsFormWidget(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_name(new FormField(QStringLiteral("Your Name")))
    , m_email(new FormField(QStringLiteral("Your Email")))
    , m_busy(new BusyLock(this)) {
    setObjectName(QStringLiteral("settingsForm"));
    setMaximumWidth(formMaximumWidth);
    // Must run before the reset button is built below, because that button takes its address from
    // the e-mail field's text.
    _getPreviousSettings();

    m_name->setObjectName(QStringLiteral("settingsName"));
    m_name->setValidator(nonEmptyFieldError);
    m_email->setObjectName(QStringLiteral("settingsEmail"));
    m_email->setValidator(nonEmptyFieldError);
    // Shown, not editable: read-only rather than disabled, so that the address stays readable and a
    // screen reader can still reach it with Tab.
    qobject_cast<QLineEdit*>(m_email->editor())->setReadOnly(true);
    // The effect is parented to the field, so it is destroyed with it; 70 percent becomes an
    // opacity of 0.7.
    auto* dimmed = new QGraphicsOpacityEffect(m_email);
    dimmed->setOpacity(disabledOpacityPercent / 100.0);
    m_email->setGraphicsEffect(dimmed);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(columnGap);
    fields->addWidget(createText(QStringLiteral("Your Name"), 16, QFont::Bold, QStringLiteral("nameLabel")),
                      0, 0);
    fields->addWidget(createText(QStringLiteral("Your Email"), 16, QFont::Bold, QStringLiteral("emailLabel")),
                      0, 1);
    fields->addWidget(m_name, 1, 0, Qt::AlignTop);
    fields->addWidget(m_email, 1, 1, Qt::AlignTop);
    fields->setColumnStretch(0, nameShare);
    fields->setColumnStretch(1, emailShare);

    QPushButton* update =
        createActionButton(QStringLiteral("Update Account Info"), QStringLiteral("icons/edit_note.svg"),
                           ButtonLook::Brown, QStringLiteral("updateAccountInfo"));
    auto* updateRow = new QHBoxLayout;
    updateRow->setSpacing(columnGap);
    updateRow->addWidget(update);
    updateRow->addWidget(
        createText(QStringLiteral("Please note, that updating you account info will lead to you "
                                  "logging out so changes can take effect."),
                   14, QFont::Normal, QStringLiteral("updateNote")),
        1);

    // The address is fixed at construction: the button keeps showing the text the field held at
    // this point.
    auto* reset = new ResetEmailButton(m_email->text().trimmed());
    reset->setObjectName(QStringLiteral("sendResetEmail"));

    auto* column = new QVBoxLayout(this);
    column->setSpacing(lineGap);
    column->addWidget(
        createText(QStringLiteral("Account Info"), 20, QFont::Bold, QStringLiteral("accountInfoTitle")));
    column->addLayout(fields);
    column->addLayout(updateRow);
    column->addSpacing(sectionGap);
    column->addWidget(
        createText(QStringLiteral("Request password reset"), 16, QFont::Bold, QStringLiteral("resetTitle")));
    column->addWidget(
        createText(QStringLiteral("Please note that after reset password email is sent successfully, "
                                  "you will be asked to login again for security purposes."),
                   14, QFont::Normal, QStringLiteral("resetNote")));
    column->addWidget(
        createText(QStringLiteral("Yor should expect an email to your Quillmere App ID with a link to "
                                  "reset password , note that email may arrive in spam folder."),
                   14, QFont::Normal, QStringLiteral("resetSpamNote")));
    column->addWidget(reset, 0, Qt::AlignLeft);

    // Both clicks hand their coroutine to startDetached with the auth log category and a label, so
    // the click handler itself returns at once.
    connect(update, &QPushButton::clicked, this,
            [this] { startDetached(_submit(), logAuth(), QStringLiteral("Account info update")); });
    connect(reset, &ResetEmailButton::clicked, this, [this] {
        startDetached(requestPasswordReset(), logAuth(), QStringLiteral("Password reset request"));
    });
    // Disabling both buttons while either action holds the lock keeps the update and the reset
    // request from overlapping.
    connect(m_busy, &BusyLock::busyChanged, this, [update, reset](bool busy) {
        update->setEnabled(!busy);
        reset->setEnabled(!busy);
    });
}

void SettingsFormWidget::_getPreviousSettings() {
    m_user = signedInUserEntry();
    m_name->setText(m_user.name.value_or(QString()));
    m_email->setText(m_user.email.value_or(QString()));
}

QCoro::Task<void> SettingsFormWidget::_submit() {
    // The scope stays held until the coroutine finishes, across the awaits below; if another
    // action already holds it, nothing happens.
    auto busy = m_busy->tryAcquire();
    if (!busy)
        co_return;
    // Both fields are validated before the check so that each shows its own error; a combined &&
    // would skip the second after the first failed.
    const bool nameValid = m_name->validate();
    const bool emailValid = m_email->validate();
    if (!nameValid || !emailValid)
        co_return;

    // Everything needed after a suspension is copied first, so later steps do not read members of
    // a widget that may have been destroyed meanwhile; alive turns null in that case.
    const QPointer<SettingsFormWidget> alive(this);
    const User user = m_user;
    Shell& shell = m_shell;
    const QString name = m_name->text().trimmed();
    try {
        // A user without an id takes the same path as a failed update: logged, error shown,
        // nothing stored, no sign-out.
        if (!user.id || user.id->isEmpty())
            throw std::runtime_error("the signed-in user has no id");
        co_await updateUserName(shell.app().store, *user.id, name);
    } catch (const std::exception& error) {
        qCWarning(logStore) << "The name was not updated:" << error.what();
        if (alive)
            shell.messageBar().showError(updateFailedMessage);
        co_return;
    }
    // The stored user entry gets the new name even if the form closed during the update; only the
    // sign-out depends on the form still existing.
    co_await Singleton::setSingleton(StateKey::user, renamedUserEntry(user, name));
    if (!alive)
        co_return;
    co_await _settingsFormLoginAgainAction();
}

QCoro::Task<void> SettingsFormWidget::requestPasswordReset() {
    auto busy = m_busy->tryAcquire();
    if (!busy)
        co_return;
    const QPointer<SettingsFormWidget> alive(this);
    Shell& shell = m_shell;
    try {
        // The address is read before the first suspension, while the widget is certainly alive.
        co_await shell.app().account.sendPasswordResetEmail(m_email->text().trimmed());
    } catch (const std::exception& error) {
        qCWarning(logAuth) << "The reset email was not requested:" << error.what();
        if (alive)
            shell.messageBar().showError(resetFailedMessage);
        co_return;
    }
    // If the widget closed during the request, the email was still requested, but no sign-out
    // follows from here.
    if (!alive)
        co_return;
    co_await _settingsFormLoginAgainAction();
}

// Shared ending of both actions: passes the shell and this widget to signOutToSignIn and waits for
// it to finish.
QCoro::Task<void> SettingsFormWidget::_settingsFormLoginAgainAction() {
    co_await signOutToSignIn(m_shell, this);
}

} // namespace quillmere
