#pragma once

#include "screens/screen_frame.h"

namespace quillmere {

// Choosing the unit whose lessons to list.
class ChooseUnitLessonsScreen final : public ScreenFrame {
    Q_OBJECT
    Q_DISABLE_COPY(ChooseUnitLessonsScreen)

public:
    explicit ChooseUnitLessonsScreen(Shell& shell, QWidget* parent = nullptr);
};

} // namespace quillmere
