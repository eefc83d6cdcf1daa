#pragma once

#include "screens/screen_frame.h"

namespace quillmere {

// The unit editor, adding or editing one unit.
class AddUnitScreen final : public ScreenFrame {
    Q_OBJECT
    Q_DISABLE_COPY(AddUnitScreen)

public:
    explicit AddUnitScreen(Shell& shell, QWidget* parent = nullptr);
};

} // namespace quillmere
