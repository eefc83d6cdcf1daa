/*
 * Shows one curriculum's units as cards and carries out each card's options. A RecordList ties the
 * panel, the model and a loader that fetches the units and pairs each with its last editor's name.
 * Each chosen option runs as a detached coroutine that writes the state entry the next screen
 * reads, then swaps the screen. Every coroutine keeps a QPointer to the list and reaches the shell
 * only if the list still exists after its awaits.
 */
#include "components/units/unit_list.h"

#include "components/common/editor_names.h"
#include "components/common/record_card.h"
#include "components/common/screen_dialogs.h"
#include "components/documents/add_document_dialog.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/message_bar.h"
#include "main/shell.h"
#include "models/document_model.h"
#include "singleton/singleton.h"
#include "singleton/state_keys.h"

#include <QPointer>
#include <QVBoxLayout>

namespace quillmere {

namespace {
const QString emptyText = QStringLiteral("There is no units yet for this curriculum.");

// The values follow the order of the option labels given to the card list view, so entry 0 is Edit
// and entry 3 is Delete; reordering only one side mismatches them.
enum Option { EditOption, AttachDocumentOption, ViewLessonsOption, DeleteOption };

QCoro::Task<std::vector<UnitListCard>> loadCards(FirestoreClient& store, QString curriculumId) {
    // Editor names come from the users directory as it is when the load starts.
    const EditorNames editors = EditorNames::fromStateStore();
    // The curriculum id is owned by the coroutine frame, so it stays valid while the fetch is
    // pending.
    const std::vector<Unit> units = co_await getAllUnitsOfCurriculum(store, std::move(curriculumId));
    std::vector<UnitListCard> cards;
    cards.reserve(units.size());
    for (const Unit& unit : units)
        cards.emplace_back(unit, editors);
    co_return cards;
}

// A unit without an id gives an empty refId; the ordered object keeps the keys as refType, then
// refId.
nlohmann::ordered_json documentRefOf(const Unit& unit) {
    return {{"refType", RefType::unit.toStdString()}, {"refId", unit.id.value_or(QString()).toStdString()}};
}
} // namespace

UnitList::UnitList(Shell& shell, QString curriculumId, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_card(new RecordCard(
          [](const QModelIndex& index) { return RecordListModel<UnitListCard>::recordAt(index).texts(); },
          this))
    , m_panel(new ListPanel(emptyText,
                            createCardListView({QStringLiteral("Edit"), QStringLiteral("Attach Document"),
                                                QStringLiteral("View lessons"), QStringLiteral("Delete")}),
                            shell.timings().pullToRefreshWait))
    , m_model(new RecordListModel<UnitListCard>(
          [](const UnitListCard& card) { return describeCard(card.texts()); }, this))
    , m_list(*m_panel, *m_model, [&store = shell.app().store, curriculumId = std::move(curriculumId)] {
        // Each reload calls this loader, which passes a copy of the captured curriculum id and
        // uses the store by reference. m_list is declared after m_panel and m_model, so both exist
        // when it is built.
        return loadCards(store, curriculumId);
    }) {
    setObjectName(QStringLiteral("unitList"));
    OptionsListView& view = m_panel->view();
    view.setObjectName(QStringLiteral("unitCards"));
    view.setAccessibleName(QStringLiteral("Units"));
    view.setItemDelegate(m_card);
    connect(&view, &OptionsListView::optionChosen, this, &UnitList::chooseOption);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 10);
    column->addWidget(m_panel);
}

void UnitList::fetchUnits() {
    m_list.reload();
}

void UnitList::chooseOption(int row, int entry) {
    // A row outside the model's current range is ignored.
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_shell.messageBar().hide();
    // The unit is copied out of the model, so a reload while a coroutine runs does not change the
    // unit that coroutine works on.
    const Unit unit = m_model->record(row).unit();
    switch (entry) {
    case EditOption:
        startDetached(edit(unit), logUi(), QStringLiteral("Editing a unit"));
        break;
    case AttachDocumentOption:
        startDetached(attachDocument(unit), logUi(), QStringLiteral("Attaching a document to a unit"));
        break;
    case ViewLessonsOption:
        startDetached(viewLessons(unit), logUi(), QStringLiteral("Opening the lessons of a unit"));
        break;
    case DeleteOption:
        startDetached(showDeleteDialog(unit), logUi(), QStringLiteral("Deleting a unit"));
        break;
    default:
        break;
    }
}

QCoro::Task<void> UnitList::edit(Unit unit) {
    const QPointer<UnitList> alive(this);
    co_await setFocusMode(true);
    co_await Singleton::setSingleton(StateKey::unit, unit.unitToJson());
    // After the awaits the list may have been destroyed; m_shell is read through this object only
    // if it still exists. The unit entry is written before the screen swap, so the form finds it
    // when it opens.
    if (alive)
        m_shell.replace(ScreenId::AddUnit);
}

QCoro::Task<void> UnitList::attachDocument(Unit unit) {
    const QPointer<UnitList> alive(this);
    // The reference is written before the dialog is shown.
    co_await Singleton::setSingleton(StateKey::choosenDocumentRef, documentRefOf(unit));
    if (alive)
        co_await showAddDocumentDialog(m_shell);
}

QCoro::Task<void> UnitList::viewLessons(Unit unit) {
    const QPointer<UnitList> alive(this);
    // The chosen unit is written before the lessons screen replaces this one.
    co_await Singleton::setSingleton(StateKey::choosenUnit, unit.unitToJson());
    if (alive)
        m_shell.replace(ScreenId::LessonsListing);
}

QCoro::Task<void> UnitList::showDeleteDialog(Unit unit) {
    const QPointer<UnitList> alive(this);
    const QString answer = co_await m_shell.dialogs().ask(deletionQuestion(
        QStringLiteral("Unit Deletion"), QStringLiteral("Are you sure about deleting this Unit?"),
        QStringLiteral("By deleting this unit, you are deleting all its lessons, and Documents.")));
    // Nothing more happens unless the answer is the delete answer and the list still exists.
    if (!alive || answer != deleteAnswer)
        co_return;
    // The deletion is started but not awaited, and a unit without an id is not deleted; in both
    // cases the screen is replaced after the delay.
    if (unit.id)
        startDetached(deleteUnit(m_shell.app().store, *unit.id), logStore(),
                      QStringLiteral("Deleting unit %1").arg(*unit.id));
    co_await replaceAfterDelay(m_shell, *this, ScreenId::UnitsListing);
}

} // namespace quillmere
