#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

class QLineEdit;

namespace quillmere {

class BusyButton;
class Shell;

// The password-reset panel: asks the account service to mail a reset link to the address entered, then
// returns to sign-in; a refused request shows "Email is missing or incorrect".
class ResetPasswordWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(ResetPasswordWidget)

public:
    explicit ResetPasswordWidget(Shell& shell, QWidget* parent = nullptr);

    // The reset button's action. A press while a request is running is ignored.
    QCoro::Task<void> resetPassword();

private:
    Shell& m_shell;
    QLineEdit* m_email;
    BusyButton* m_resetButton;
};

} // namespace quillmere
