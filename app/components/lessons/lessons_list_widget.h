#pragma once

#include "components/common/record_list.h"
#include "components/lessons/lesson_list_card.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace quillmere {

class RecordCard;
class Shell;

// The lessons of one unit as cards in number order, with the load states and pull-to-refresh. Each card's
// options: "Edit", "Attach Document", "Delete".
class LessonsListWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(LessonsListWidget)

public:
    LessonsListWidget(Shell& shell, QString unitId, QWidget* parent = nullptr);

    // Starts a new load of the lessons; the latest load wins.
    void fetchLessons();

private:
    void chooseOption(int row, int entry);
    QCoro::Task<void> edit(Lesson lesson);
    QCoro::Task<void> attachDocument(Lesson lesson);
    QCoro::Task<void> showDeleteDialog(Lesson lesson);

    Shell& m_shell;
    RecordCard* m_card;
    ListPanel* m_panel;
    RecordListModel<LessonListCard>* m_model;
    RecordList<LessonListCard> m_list;
};

} // namespace quillmere
