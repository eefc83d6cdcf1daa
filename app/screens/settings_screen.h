#pragma once

#include "screens/screen_frame.h"

namespace quillmere {

// The provider's account settings.
class SettingsScreen final : public ScreenFrame {
    Q_OBJECT
    Q_DISABLE_COPY(SettingsScreen)

public:
    explicit SettingsScreen(Shell& shell, QWidget* parent = nullptr);
};

} // namespace quillmere
