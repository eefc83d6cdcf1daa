/*
 * Shows the documents attached to one lesson, with a refresh button and an "Add New Document"
 * button above the table. The table loads through getAllDocumentsOfRef for the lesson id. Each
 * change of its load-state page resizes it to fit all its rows and shows or hides it. Wheel events
 * over its rows are handed to the enclosing scroll area. Adding a document first stores a lesson
 * reference in the state store, then opens the add-document dialog.
 */
#include "components/lessons/lesson_downloadables.h"

#include "components/common/action_button.h"
#include "components/common/instruction_paragraph.h"
#include "components/common/load_state_view.h"
#include "components/documents/add_document_dialog.h"
#include "components/documents/document_list_card.h"
#include "components/documents/documents_table.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/shell.h"
#include "main/theme.h"
#include "models/document_model.h"
#include "singleton/singleton.h"
#include "singleton/state_keys.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillmere {

namespace {
constexpr int headingPoints = 16;
constexpr int gap = 10;
constexpr int bottomGap = 20;
// A failure message needs the room of two rows.
constexpr int failedRows = 2;
constexpr int tableBottomSpace = 12;

// The reference keeps "refType" before "refId" because ordered_json preserves insertion order.
nlohmann::ordered_json documentRefOf(const QString& lessonId) {
    return {{"refType", RefType::lesson.toStdString()}, {"refId", lessonId.toStdString()}};
}
} // namespace

LessonDownloadables::LessonDownloadables(Shell& shell, QString lessonId, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_lessonId(std::move(lessonId)) {
    setObjectName(QStringLiteral("lessonDownloadables"));
    FirestoreClient& store = shell.app().store;
    // The loader captures the store by reference, so the store must outlive the table, and it
    // captures the id by value, so it keeps the lesson id it was built with.
    m_table = new DocumentsTable(
        shell, [&store, id = m_lessonId] { return getAllDocumentsOfRef(store, RefType::lesson, id); });
    // Nothing stands here while the documents load or when there are none.
    m_table->hide();
    // Every switch between loading, loaded and failed re-fits the table's height and visibility.
    connect(&m_table->panel().states(), &QStackedWidget::currentChanged, this,
            &LessonDownloadables::fitTableToRows);
    // Wheel events on the rows' viewport reach eventFilter before the table sees them.
    m_table->panel().view().viewport()->installEventFilter(this);

    auto* heading = new QLabel(QStringLiteral("Lesson Downloadables"));
    heading->setObjectName(QStringLiteral("lessonDownloadablesHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(theme::font(headingPoints, QFont::Bold));
    auto* guidance =
        new InstructionParagraph(QStringLiteral("Documents and Files that will appear on lesson"));

    QPushButton* refresh = createActionButton(QString(), QStringLiteral("icons/refresh.svg"),
                                              ButtonLook::White, QStringLiteral("refreshLessonDocuments"));
    refresh->setToolTip(QStringLiteral("Refresh documents"));
    refresh->setAccessibleName(refresh->toolTip());
    QPushButton* addDocument =
        createActionButton(QStringLiteral("Add New Document"), QStringLiteral("icons/upload.svg"),
                           ButtonLook::Brown, QStringLiteral("addLessonDocument"));
    connect(refresh, &QPushButton::clicked, this, &LessonDownloadables::fetchLessonDocuments);
    connect(addDocument, &QPushButton::clicked, this, [this] {
        // The task runs on its own; startDetached logs any failure under the given description.
        startDetached(addNewDocument(), logUi(), QStringLiteral("Adding a document to a lesson"));
    });

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(heading, 0, Qt::AlignVCenter);
    row->addSpacing(gap);
    row->addWidget(guidance, 1, Qt::AlignVCenter);
    row->addSpacing(gap);
    row->addWidget(refresh);
    row->addSpacing(gap);
    row->addWidget(addDocument);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, bottomGap);
    column->setSpacing(gap);
    column->addLayout(row);
    column->addWidget(m_table);
}

// The table gets a fixed height so the enclosing form, not the table, does the scrolling.
void LessonDownloadables::fitTableToRows() {
    const LoadStateView::State state = m_table->panel().states().state();
    const bool loaded = state == LoadStateView::State::Loaded;
    const bool shown = loaded || state == LoadStateView::State::Failed;
    // A failed load reserves two rows' height for its message; a loading state computes the same
    // height but the table stays hidden.
    const int rows = loaded ? int(m_table->documents().size()) : failedRows;
    const auto* head = m_table->findChild<QWidget*>(QStringLiteral("documentsListTableHead"));
    const int headHeight = head ? head->sizeHint().height() : 0;
    // For example, 3 documents give the head's height plus 3 rows of DocumentListCard::rowHeight
    // plus 12 pixels.
    m_table->setFixedHeight(headHeight + rows * DocumentListCard::rowHeight + tableBottomSpace);
    m_table->setVisible(shown);
}

bool LessonDownloadables::eventFilter(QObject* watched, QEvent* event) {
    // Every row is shown and the form scrolls: the wheel over the rows scrolls the form (it would otherwise
    // count as a pull past the top and reload the documents, which only the refresh button does here).
    if (event->type() == QEvent::Wheel && watched == m_table->panel().view().viewport()) {
        // Walks up the parents to the nearest scroll area and sends the wheel to its viewport.
        for (QWidget* around = parentWidget(); around; around = around->parentWidget()) {
            if (auto* form = qobject_cast<QAbstractScrollArea*>(around)) {
                QCoreApplication::sendEvent(form->viewport(), event);
                break;
            }
        }
        // The wheel is consumed even when no scroll area encloses the widget, so the table never
        // handles it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LessonDownloadables::fetchLessonDocuments() {
    m_table->load();
}

QCoro::Task<void> LessonDownloadables::addNewDocument() {
    // The widget may be destroyed while setSingleton is awaited; the guard keeps the dialog from
    // opening for a widget that is gone.
    const QPointer<LessonDownloadables> alive(this);
    // The reference is written and awaited before the dialog opens.
    co_await Singleton::setSingleton(StateKey::choosenDocumentRef, documentRefOf(m_lessonId));
    if (alive)
        co_await showAddDocumentDialog(m_shell);
}

} // namespace quillmere
