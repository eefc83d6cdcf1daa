#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

class QLineEdit;

namespace quillmere {

class BrownCheckBox;
class BusyButton;
class PasswordField;
class Shell;

// The sign-in panel: e-mail, password, "Remember Me" and the sign-in button beside the background picture.
// A successful sign-in fills the state-store entries `user` and `users` (and `loggedUser` when "Remember
// Me" is ticked) and opens the dashboard; any failure shows "Email or Passowrd incorrect".
class LoginDesktop final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(LoginDesktop)

public:
    explicit LoginDesktop(Shell& shell, QWidget* parent = nullptr);

    // The sign-in button's action. A press while an attempt is running is ignored.
    QCoro::Task<void> signIn();
    // The "Remember Me" box's action: unticking forgets remembered credentials at once.
    QCoro::Task<void> _handleRemeberMe(bool value);

private:
    QLayout* createRememberRow();

    Shell& m_shell;
    QLineEdit* m_email;
    PasswordField* m_password;
    BrownCheckBox* m_rememberBox;
    BusyButton* m_signInButton;
};

} // namespace quillmere
