/*
 * Builds the sign-in screen as a plain widget, not a ScreenFrame, so the LoginDesktop panel fills
 * it with no drawer.
 */
#include "screens/login_screen.h"

#include "components/general/login_desktop.h"

#include <QVBoxLayout>

namespace quillmere {

LoginScreen::LoginScreen(Shell& shell, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("loginScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new LoginDesktop(shell));
}

} // namespace quillmere
