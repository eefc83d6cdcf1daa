#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace quillmere {

class Shell;

// The head of the lessons screen: a back arrow to the units of the chosen curriculum, the title
// "grade - Unit number Lessons" from the chosen curriculum and unit, and "Add New Lesson".
class LessonsHeadWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(LessonsHeadWidget)

public:
    explicit LessonsHeadWidget(Shell& shell, QWidget* parent = nullptr);

private:
    QCoro::Task<void> addNewLesson();

    Shell& m_shell;
};

} // namespace quillmere
