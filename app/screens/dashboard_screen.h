#pragma once

#include "screens/screen_frame.h"

namespace quillmere {

// The home screen after sign-in.
class DashboardScreen final : public ScreenFrame {
    Q_OBJECT
    Q_DISABLE_COPY(DashboardScreen)

public:
    explicit DashboardScreen(Shell& shell, QWidget* parent = nullptr);
};

} // namespace quillmere
