#pragma once

#include "screens/screen_frame.h"

namespace quillmere {

// The units of the chosen curriculum.
class UnitsListingScreen final : public ScreenFrame {
    Q_OBJECT
    Q_DISABLE_COPY(UnitsListingScreen)

public:
    explicit UnitsListingScreen(Shell& shell, QWidget* parent = nullptr);
};

} // namespace quillmere
