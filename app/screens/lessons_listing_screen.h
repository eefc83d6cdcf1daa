#pragma once

#include "screens/screen_frame.h"

namespace quillmere {

// The lessons of the chosen unit.
class LessonsListingScreen final : public ScreenFrame {
    Q_OBJECT
    Q_DISABLE_COPY(LessonsListingScreen)

public:
    explicit LessonsListingScreen(Shell& shell, QWidget* parent = nullptr);
};

} // namespace quillmere
