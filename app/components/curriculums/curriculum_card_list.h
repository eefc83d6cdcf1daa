#pragma once

#include "components/common/record_list.h"
#include "models/curriculum_model.h"

#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace quillmere {

class CurriculumListCard;

// The curricula list: one tinted card per curriculum in the order loaded, the load states ("There is no
// curriculums yet." with "reload", a failed load with its error and "reload"), pull-to-refresh, and each
// card's options "Edit", "Attach Document", "View units", "Delete".
class CurriculumCardList final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(CurriculumCardList)

public:
    using Loader = std::function<QCoro::Task<std::vector<Curriculum>>()>;
    enum Option { EditOption, AttachDocumentOption, ViewUnitsOption, DeleteOption };

    CurriculumCardList(Loader loader, std::chrono::milliseconds pullWait, QWidget* parent = nullptr);

    // Starts a new load; the latest load wins.
    void reload();
    ListPanel& panel() const { return *m_panel; }
    const CurriculumListCard& card() const { return *m_card; }
    const std::vector<Curriculum>& curricula() const { return m_model->records(); }
    std::optional<Curriculum> curriculumAt(int row) const;

signals:
    // An option of the card in `row` was chosen, after its menu has closed.
    void optionChosen(int row, int option);

private:
    CurriculumListCard* m_card;
    ListPanel* m_panel;
    RecordListModel<Curriculum>* m_model;
    RecordList<Curriculum> m_list;
};

} // namespace quillmere
