#pragma once

#include <QWidget>

namespace quillmere {

class Shell;

// The head of the lesson editor: a back arrow that asks before leaving focus mode, and the title naming the
// chosen unit and curriculum, worded for adding or for editing.
class AddLessonHeadWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(AddLessonHeadWidget)

public:
    AddLessonHeadWidget(Shell& shell, bool editing, QWidget* parent = nullptr);

private:
    Shell& m_shell;
};

} // namespace quillmere
