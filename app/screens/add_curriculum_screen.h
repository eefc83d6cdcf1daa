#pragma once

#include "screens/screen_frame.h"

namespace quillmere {

// The curriculum editor, adding or editing one curriculum.
class AddCurriculumScreen final : public ScreenFrame {
    Q_OBJECT
    Q_DISABLE_COPY(AddCurriculumScreen)

public:
    explicit AddCurriculumScreen(Shell& shell, QWidget* parent = nullptr);
};

} // namespace quillmere
