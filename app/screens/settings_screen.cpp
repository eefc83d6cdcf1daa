#include "screens/settings_screen.h"

namespace quillmere {

SettingsScreen::SettingsScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent) {
    setObjectName(QStringLiteral("settingsScreen"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("settingsBody"));
    setBody(body);
}

} // namespace quillmere
