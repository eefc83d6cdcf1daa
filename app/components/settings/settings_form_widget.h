#pragma once

#include "models/user_model.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace quillmere {

class BusyLock;
class FormField;
class Shell;

// The account form: the display name (editable) and the e-mail (shown only), "Update Account Info", and
// the password-reset request. Both actions end with a fresh sign-in; a failed one shows the red message
// bar and leaves everything as it was.
class SettingsFormWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(SettingsFormWidget)

public:
    static inline const QString updateFailedMessage = QStringLiteral("Your account info was not updated");
    static inline const QString resetFailedMessage = QStringLiteral("The reset email was not sent");

    explicit SettingsFormWidget(Shell& shell, QWidget* parent = nullptr);

private:
    void _getPreviousSettings();
    QCoro::Task<void> _submit();
    QCoro::Task<void> requestPasswordReset();
    QCoro::Task<void> _settingsFormLoginAgainAction();

    Shell& m_shell;
    User m_user;
    FormField* m_name;
    FormField* m_email;
    BusyLock* m_busy;
};

} // namespace quillmere
