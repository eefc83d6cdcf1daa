#pragma once

#include "screens/screen_frame.h"

namespace quillmere {

// The lesson editor, adding or editing one lesson.
class AddLessonScreen final : public ScreenFrame {
    Q_OBJECT
    Q_DISABLE_COPY(AddLessonScreen)

public:
    explicit AddLessonScreen(Shell& shell, QWidget* parent = nullptr);
};

} // namespace quillmere
