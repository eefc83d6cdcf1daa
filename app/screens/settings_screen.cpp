/*
 * Builds the settings screen by placing a SettingsWidget into the shared frame as its whole body.
 */
#include "screens/settings_screen.h"

#include "components/settings/settings_widget.h"

namespace quillmere {

SettingsScreen::SettingsScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent) {
    setObjectName(QStringLiteral("settingsScreen"));
    setBody(new SettingsWidget(shell));
}

} // namespace quillmere
