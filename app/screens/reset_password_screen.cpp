/*
 * Builds the password-reset screen as a plain widget rather than a ScreenFrame, so the
 * ResetPasswordWidget fills it edge to edge.
 */
#include "screens/reset_password_screen.h"

#include "components/general/reset_password_widget.h"

#include <QVBoxLayout>

namespace quillmere {

ResetPasswordScreen::ResetPasswordScreen(Shell& shell, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("resetPasswordScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ResetPasswordWidget(shell));
}

} // namespace quillmere
