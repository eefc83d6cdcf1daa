#pragma once

#include <QWidget>

namespace quillmere {

class Shell;

// The lesson editor: its head, a 20-point gap, and the five-step lesson form. The head is built first, so it
// sees the `lesson` entry before the form empties it.
class AddLessonWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(AddLessonWidget)

public:
    explicit AddLessonWidget(Shell& shell, QWidget* parent = nullptr);
};

} // namespace quillmere
