#pragma once

#include "screens/screen_frame.h"

#include <qcoro/qcorotask.h>

namespace quillmere {

class BusyLock;
class CurriculumCardList;
struct Curriculum;

// All curricula, one card each, under the head with "Add New Curriculum"; every piece of work on a
// curriculum starts here.
class CurriculumsScreen final : public ScreenFrame {
    Q_OBJECT
    Q_DISABLE_COPY(CurriculumsScreen)

public:
    explicit CurriculumsScreen(Shell& shell, QWidget* parent = nullptr);

private:
    void chooseOption(int row, int option);
    QCoro::Task<void> addNewCurriculum();
    QCoro::Task<void> edit(Curriculum curriculum);
    QCoro::Task<void> attachDocument(Curriculum curriculum);
    QCoro::Task<void> viewUnits(Curriculum curriculum);
    QCoro::Task<void> showDeleteDialog(Curriculum curriculum);

    Shell& m_shell;
    CurriculumCardList* m_list;
    // Held from a press that leaves the screen until the screen is replaced, so that a second press does
    // not open a second screen.
    BusyLock* m_leaving;
};

} // namespace quillmere
