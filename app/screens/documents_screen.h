#pragma once

#include "screens/screen_frame.h"

namespace quillmere {

// The media center: the documents of one kind.
class DocumentsScreen final : public ScreenFrame {
    Q_OBJECT
    Q_DISABLE_COPY(DocumentsScreen)

public:
    explicit DocumentsScreen(Shell& shell, QWidget* parent = nullptr);
};

} // namespace quillmere
