#pragma once

#include "screens/screen_frame.h"

namespace quillmere {

// Choosing the curriculum whose units to list.
class ChooseCurriculumUnitsScreen final : public ScreenFrame {
    Q_OBJECT
    Q_DISABLE_COPY(ChooseCurriculumUnitsScreen)

public:
    explicit ChooseCurriculumUnitsScreen(Shell& shell, QWidget* parent = nullptr);
};

} // namespace quillmere
