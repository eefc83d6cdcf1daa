#pragma once

#include "screens/screen_frame.h"

namespace quillmere {

// All curricula, one card each.
class CurriculumsScreen final : public ScreenFrame {
    Q_OBJECT
    Q_DISABLE_COPY(CurriculumsScreen)

public:
    explicit CurriculumsScreen(Shell& shell, QWidget* parent = nullptr);
};

} // namespace quillmere
