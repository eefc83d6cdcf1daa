/*
 * Assembles the curricula list from shared parts. A CurriculumListCard supplies the delegate and
 * the editor names, a ListPanel wraps a card list view, a RecordListModel holds the rows, and a
 * RecordList ties each load to the panel's states. The initialisation order matters: m_card comes
 * first because the model's describe callback and the loader capture it, and m_panel and m_model
 * must exist before m_list takes references to them and sets the view's model.
 */
#include "components/curriculums/curriculum_card_list.h"

#include "components/common/record_card.h"
#include "components/curriculums/curriculum_list_card.h"

#include <QVBoxLayout>

namespace quillmere {

namespace {
const QString emptyText = QStringLiteral("There is no curriculums yet.");
constexpr int bottomSpace = 10;
} // namespace

CurriculumCardList::CurriculumCardList(Loader loader, std::chrono::milliseconds pullWait, QWidget* parent)
    : QWidget(parent)
    , m_card(new CurriculumListCard(this))
    , m_panel(new ListPanel(emptyText,
                            createCardListView({QStringLiteral("Edit"), QStringLiteral("Attach Document"),
                                                QStringLiteral("View units"), QStringLiteral("Delete")}),
                            pullWait))
    , m_model(new RecordListModel<Curriculum>(
          [card = m_card](const Curriculum& curriculum) {
              // The assistive text uses the editor names the card holds when a row is described,
              // which are the names set at the last load.
              return describeCard(curriculumCardTexts(curriculum, card->editorNames()));
          },
          this))
    , m_list(*m_panel, *m_model, [card = m_card, loader = std::move(loader)] {
        // The cards name their editors from the users directory as it is when the list is loaded.
        card->setEditorNames(EditorNames::fromStateStore());
        return loader();
    }) {
    setObjectName(QStringLiteral("curriculumCardList"));
    OptionsListView& view = m_panel->view();
    view.setObjectName(QStringLiteral("curriculumList"));
    view.setAccessibleName(QStringLiteral("Curricula"));
    // The delegate belongs to the card; the view does not take ownership of it.
    view.setItemDelegate(&m_card->delegate());
    // The view's row and entry index are forwarded as they are.
    connect(&view, &OptionsListView::optionChosen, this, &CurriculumCardList::optionChosen);

    auto* column = new QVBoxLayout(this);
    // 10 points of space below the last card once the list is scrolled to its end.
    column->setContentsMargins(0, 0, 0, bottomSpace);
    column->addWidget(m_panel);
}

void CurriculumCardList::reload() {
    m_list.reload();
}

std::optional<Curriculum> CurriculumCardList::curriculumAt(int row) const {
    // An out-of-range row gives nullopt, so a stale row reports nothing instead of throwing from
    // record()'s at().
    if (row < 0 || row >= m_model->rowCount())
        return std::nullopt;
    // A copy is returned, so the caller keeps it after a reload resets the model.
    return m_model->record(row);
}

} // namespace quillmere
