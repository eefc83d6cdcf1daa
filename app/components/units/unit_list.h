#pragma once

#include "components/common/record_list.h"
#include "components/units/unit_list_card.h"

#include <QWidget>
#include <qcoro/qcorotask.h>
#include <vector>

namespace quillmere {

class RecordCard;
class Shell;

// The units of one curriculum as cards in number order, with the load states and pull-to-refresh. Each
// card's options: "Edit", "Attach Document", "View lessons", "Delete".
class UnitList final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(UnitList)

public:
    UnitList(Shell& shell, QString curriculumId, QWidget* parent = nullptr);

    // Starts a new load of the units; the latest load wins.
    void fetchUnits();
    ListPanel& panel() const { return *m_panel; }
    const std::vector<UnitListCard>& cards() const { return m_model->records(); }

private:
    void chooseOption(int row, int entry);
    QCoro::Task<void> edit(Unit unit);
    QCoro::Task<void> attachDocument(Unit unit);
    QCoro::Task<void> viewLessons(Unit unit);
    QCoro::Task<void> showDeleteDialog(Unit unit);

    Shell& m_shell;
    RecordCard* m_card;
    ListPanel* m_panel;
    RecordListModel<UnitListCard>* m_model;
    RecordList<UnitListCard> m_list;
};

} // namespace quillmere
