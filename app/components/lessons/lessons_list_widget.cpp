/*
 * Shows one unit's lessons as cards and handles each card's options. The constructor wires a
 * RecordCard delegate that draws a record's texts, a ListPanel with the empty text and the
 * pull-to-refresh wait, the model, and a RecordList that loads the unit through loadCards;
 * fetchLessons reloads it. chooseOption maps an option index to a detached coroutine. Edit stores
 * the lesson in the lesson entry and opens the form. Attach stores a document reference and opens
 * the add-document dialog. Delete asks first, then deletes. Each coroutine checks a QPointer after
 * an await before touching m_shell.
 */
#include "components/lessons/lessons_list_widget.h"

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
const QString emptyText = QStringLiteral("There is no lessons yet for this curriculum unit.");

// These values follow the order of the labels given to createCardListView: 0 is Edit, 1 is Attach
// Document, 2 is Delete.
enum Option { EditOption, AttachDocumentOption, DeleteOption };

// unitId is taken by value, so the coroutine owns its copy across the await.
QCoro::Task<std::vector<LessonListCard>> loadCards(FirestoreClient& store, QString unitId) {
    // Editor names come from the users directory as it is when the load starts.
    const EditorNames editors = EditorNames::fromStateStore();
    const std::vector<Lesson> lessons = co_await getAllLessonsOfUnit(store, std::move(unitId));
    std::vector<LessonListCard> cards;
    cards.reserve(lessons.size());
    for (const Lesson& lesson : lessons)
        cards.emplace_back(lesson, editors);
    co_return cards;
}

nlohmann::ordered_json documentRefOf(const Lesson& lesson) {
    // Pairs the reference type for lessons with the lesson's id, both as std::string for the JSON
    // entry.
    return {{"refType", RefType::lesson.toStdString()},
            {"refId", lesson.id.value_or(QString()).toStdString()}};
}

Question lessonDeletionQuestion() {
    return deletionQuestion(QStringLiteral("Lesson Deletion"),
                            QStringLiteral("Are you sure about deleting this Lesson?"),
                            QStringLiteral("By deleting this lesson, you are deleting all its documents."));
}
} // namespace

LessonsListWidget::LessonsListWidget(Shell& shell, QString unitId, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_card(new RecordCard(
          [](const QModelIndex& index) { return RecordListModel<LessonListCard>::recordAt(index).texts(); },
          this))
    , m_panel(new ListPanel(emptyText,
                            createCardListView({QStringLiteral("Edit"), QStringLiteral("Attach Document"),
                                                QStringLiteral("Delete")}),
                            shell.timings().pullToRefreshWait))
    , m_model(new RecordListModel<LessonListCard>(
          [](const LessonListCard& card) { return describeCard(card.texts()); }, this))
    , m_list(*m_panel, *m_model,
             [&store = shell.app().store, unitId = std::move(unitId)] { return loadCards(store, unitId); }) {
    setObjectName(QStringLiteral("lessonsList"));
    OptionsListView& view = m_panel->view();
    view.setObjectName(QStringLiteral("lessonCards"));
    view.setAccessibleName(QStringLiteral("Lessons"));
    view.setItemDelegate(m_card);
    connect(&view, &OptionsListView::optionChosen, this, &LessonsListWidget::chooseOption);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 10);
    column->addWidget(m_panel);
}

void LessonsListWidget::fetchLessons() {
    m_list.reload();
}

void LessonsListWidget::chooseOption(int row, int entry) {
    // Out-of-range or negative rows are ignored, so the choice does nothing.
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_shell.messageBar().hide();
    // A copy, so each coroutine keeps its lesson even if the model reloads meanwhile.
    const Lesson lesson = m_model->record(row).lesson();
    switch (entry) {
    case EditOption:
        startDetached(edit(lesson), logUi(), QStringLiteral("Editing a lesson"));
        break;
    case AttachDocumentOption:
        startDetached(attachDocument(lesson), logUi(), QStringLiteral("Attaching a document to a lesson"));
        break;
    case DeleteOption:
        startDetached(showDeleteDialog(lesson), logUi(), QStringLiteral("Deleting a lesson"));
        break;
    // Any other option index does nothing.
    default:
        break;
    }
}

QCoro::Task<void> LessonsListWidget::edit(Lesson lesson) {
    const QPointer<LessonsListWidget> alive(this);
    co_await setFocusMode(true);
    // The lesson form reads this entry when it opens to enter edit mode. The write is awaited
    // before the screen is replaced.
    co_await Singleton::setSingleton(StateKey::lesson, lesson.lessonToJson());
    if (alive)
        m_shell.replace(ScreenId::AddLesson);
}

QCoro::Task<void> LessonsListWidget::attachDocument(Lesson lesson) {
    const QPointer<LessonsListWidget> alive(this);
    // The reference is stored, and the write awaited, before the dialog opens.
    co_await Singleton::setSingleton(StateKey::choosenDocumentRef, documentRefOf(lesson));
    if (alive)
        co_await showAddDocumentDialog(m_shell);
}

QCoro::Task<void> LessonsListWidget::showDeleteDialog(Lesson lesson) {
    const QPointer<LessonsListWidget> alive(this);
    const QString answer = co_await m_shell.dialogs().ask(lessonDeletionQuestion());
    // Any answer other than the delete answer leaves the lesson as it is.
    if (!alive || answer != deleteAnswer)
        co_return;
    // The delete runs detached, so the screen replacement below does not wait for it. A lesson
    // without an id is not deleted, but the screen is still replaced.
    if (lesson.id)
        startDetached(deleteLesson(m_shell.app().store, *lesson.id), logStore(),
                      QStringLiteral("Deleting lesson %1").arg(*lesson.id));
    co_await replaceAfterDelay(m_shell, *this, ScreenId::LessonsListing);
}

} // namespace quillmere
