/*
 * Shows the curricula list under its head and runs the action chosen on a card: edit, attach a
 * document, view units or delete. Each action runs as a detached coroutine. The ones that leave
 * the screen take the shared BusyLock first, so a second click while one is pending does nothing.
 * After each wait a QPointer check skips the rest if the screen was destroyed, and the curriculum
 * reaches later screens through Singleton state entries.
 */
#include "screens/curriculums_screen.h"

#include "components/common/busy_scope.h"
#include "components/common/screen_dialogs.h"
#include "components/curriculums/curricula_head.h"
#include "components/curriculums/curriculum_card_list.h"
#include "components/documents/add_document_dialog.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/message_bar.h"
#include "main/shell.h"
#include "models/curriculum_model.h"
#include "models/document_model.h"
#include "models/unit_model.h"
#include "singleton/singleton.h"
#include "singleton/state_keys.h"

#include <QPointer>
#include <QVBoxLayout>

namespace quillmere {

namespace {
// Builds the value stored under choosenDocumentRef before the add-document dialog opens; a
// curriculum without an id gets an empty refId.
nlohmann::ordered_json documentRefOf(const Curriculum& curriculum) {
    return {{"refType", RefType::curriculum.toStdString()},
            {"refId", curriculum.id.value_or(QString()).toStdString()}};
}
} // namespace

CurriculumsScreen::CurriculumsScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent)
    , m_shell(shell)
    , m_leaving(new BusyLock(this)) {
    setObjectName(QStringLiteral("curriculumsScreen"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("curriculumsBody"));

    FirestoreClient& store = shell.app().store;
    auto* head = new CurriculaHead;
    m_list = new CurriculumCardList([&store] { return getAllCurriculums(store); },
                                    shell.timings().pullToRefreshWait);

    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(head);
    column->addWidget(m_list, 1);
    setBody(body);

    connect(head, &CurriculaHead::addRequested, this, [this] {
        startDetached(addNewCurriculum(), logUi(), QStringLiteral("Opening the curriculum editor"));
    });
    connect(m_list, &CurriculumCardList::optionChosen, this, &CurriculumsScreen::chooseOption);
    // The first load starts at construction, after the option signal is connected.
    m_list->reload();
}

void CurriculumsScreen::chooseOption(int row, int option) {
    // A row that yields no curriculum is ignored.
    const std::optional<Curriculum> curriculum = m_list->curriculumAt(row);
    if (!curriculum)
        return;
    // Hidden for every row that has a curriculum, even when the option matches no case.
    m_shell.messageBar().hide();
    switch (option) {
    case CurriculumCardList::EditOption:
        startDetached(edit(*curriculum), logUi(), QStringLiteral("Editing a curriculum"));
        break;
    case CurriculumCardList::AttachDocumentOption:
        startDetached(attachDocument(*curriculum), logUi(), QStringLiteral("Attaching a document"));
        break;
    case CurriculumCardList::ViewUnitsOption:
        startDetached(viewUnits(*curriculum), logUi(), QStringLiteral("Viewing the units of a curriculum"));
        break;
    case CurriculumCardList::DeleteOption:
        startDetached(showDeleteDialog(*curriculum), logUi(), QStringLiteral("Deleting a curriculum"));
        break;
    default:
        break;
    }
}

QCoro::Task<void> CurriculumsScreen::addNewCurriculum() {
    // If another leaving action holds the lock, this request does nothing; the scope is released
    // when the coroutine ends.
    std::optional<BusyScope> leaving = m_leaving->tryAcquire();
    if (!leaving)
        co_return;
    const QPointer<CurriculumsScreen> alive(this);
    m_shell.messageBar().hide();
    // The editor starts in add mode: it empties the `curriculum` entry itself each time it opens.
    co_await setFocusMode(true);
    // Skipped if the screen was destroyed during the wait, since m_shell is reached through this.
    if (alive)
        m_shell.replace(ScreenId::AddCurriculum);
}

QCoro::Task<void> CurriculumsScreen::edit(Curriculum curriculum) {
    std::optional<BusyScope> leaving = m_leaving->tryAcquire();
    if (!leaving)
        co_return;
    const QPointer<CurriculumsScreen> alive(this);
    co_await setFocusMode(true);
    // Editing stores the curriculum as JSON in the `curriculum` entry before the editor replaces
    // this screen.
    co_await Singleton::setSingleton(StateKey::curriculum, curriculum.curriculumToJson());
    if (alive)
        m_shell.replace(ScreenId::AddCurriculum);
}

// Takes no BusyLock: it opens a dialog over this screen instead of leaving it.
QCoro::Task<void> CurriculumsScreen::attachDocument(Curriculum curriculum) {
    const QPointer<CurriculumsScreen> alive(this);
    co_await Singleton::setSingleton(StateKey::choosenDocumentRef, documentRefOf(curriculum));
    if (alive)
        co_await showAddDocumentDialog(m_shell);
}

QCoro::Task<void> CurriculumsScreen::viewUnits(Curriculum curriculum) {
    std::optional<BusyScope> leaving = m_leaving->tryAcquire();
    if (!leaving)
        co_return;
    const QPointer<CurriculumsScreen> alive(this);
    co_await Singleton::setSingleton(StateKey::choosenCurriculum, curriculum.curriculumToJson());
    if (alive)
        m_shell.replace(ScreenId::UnitsListing);
}

QCoro::Task<void> CurriculumsScreen::showDeleteDialog(Curriculum curriculum) {
    const QPointer<CurriculumsScreen> alive(this);
    const QString answer = co_await m_shell.dialogs().ask(deletionQuestion(
        QStringLiteral("Curriculum Deletion"), QStringLiteral("Are you sure about deleting this curriculum?"),
        QStringLiteral(
            "By deleting this curriculum, you are deleting all its units, lessons, and documents.")));
    // Stops if the screen is gone, the answer is anything but the delete answer, or the curriculum
    // has no id to delete.
    if (!alive || answer != deleteAnswer || !curriculum.id)
        co_return;
    FirestoreClient& store = m_shell.app().store;
    // Neither part of the cascade is awaited: the fresh list shows what the store holds after the delay.
    startDetached(deleteCurriculum(store, *curriculum.id), logStore(),
                  QStringLiteral("Deleting curriculum %1").arg(*curriculum.id));
    deleteUnitsOfDeletedCurriculum(store, *curriculum.id);
    // Replaces this screen with a new curricula list after the shell's delay; its constructor
    // reloads from the store.
    co_await replaceAfterDelay(m_shell, *this, ScreenId::Curriculums);
}

} // namespace quillmere
