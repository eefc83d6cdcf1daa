/*
 * Lays out one record's documents section and keeps the documents table sized to its content
 * inside an editor's scrolling form. The table loads through a loader bound to the record's ref
 * type and id. fetchDocuments starts a load, and every change of the table's load-state page calls
 * fitTable, which shows or hides the table area and fixes the table's height. Wheel events over
 * the table's rows are passed on to the enclosing scroll area. "Add New Document" stores the
 * record's ref in the shared state before it opens the add dialog.
 */
#include "components/documents/record_documents_section.h"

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
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillmere {

namespace {
constexpr int headingPoints = 16;
constexpr int headingGap = 10;
constexpr int buttonGap = 10;
// Below the table's rows: the list's own bottom margin.
constexpr int tableBottom = 10;
constexpr int failedHeight = 120;

// Builds the {refType, refId} object stored as the chosen document ref; ordered_json keeps the
// keys in that order.
nlohmann::ordered_json documentRefOf(const QString& refType, const QString& refId) {
    return {{"refType", refType.toStdString()}, {"refId", refId.toStdString()}};
}

// A one-pixel rule painted in the brown Window colour; autoFillBackground is what makes the
// palette colour show.
QFrame* createBrownLine() {
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("documentsDivider"));
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette brown = line->palette();
    brown.setColor(QPalette::Window, QColor::fromRgba(theme::brown));
    line->setPalette(brown);
    return line;
}
} // namespace

RecordDocumentsSection::RecordDocumentsSection(Shell& shell, QString refType, QString refId,
                                               const QString& heading, const QString& guidance,
                                               QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_refType(std::move(refType))
    , m_refId(std::move(refId))
    , m_tableArea(new QWidget) {
    setObjectName(QStringLiteral("recordDocuments"));
    FirestoreClient& store = shell.app().store;
    // The captures take m_refType and m_refId because the refType and refId parameters were
    // already moved from in the initializer list; the store is captured by reference, so the
    // shell's app must outlive the table.
    m_table = new DocumentsTable(shell, [&store, refType = m_refType, id = m_refId] {
        return getAllDocumentsOfRef(store, refType, id);
    });

    auto* title = new QLabel(heading);
    title->setObjectName(QStringLiteral("recordDocumentsHeading"));
    // The heading is the editor's text, shown as plain text so that markup characters in it appear
    // as typed.
    title->setTextFormat(Qt::PlainText);
    title->setFont(theme::font(headingPoints, QFont::Bold));

    QPushButton* refresh = createActionButton(QString(), QStringLiteral("icons/refresh.svg"),
                                              ButtonLook::White, QStringLiteral("refreshDocuments"));
    refresh->setToolTip(QStringLiteral("Refresh documents"));
    // The refresh button has only an icon, so its tooltip also serves as its accessible name.
    refresh->setAccessibleName(refresh->toolTip());
    QPushButton* add =
        createActionButton(QStringLiteral("Add New Document"), QStringLiteral("icons/upload.svg"),
                           ButtonLook::Brown, QStringLiteral("addNewDocument"));

    auto* headRow = new QHBoxLayout;
    headRow->setSpacing(0);
    headRow->addWidget(title);
    headRow->addSpacing(headingGap);
    // The guidance takes all spare width (stretch 1), while the buttons keep their own size and
    // align to the top.
    headRow->addWidget(new InstructionParagraph(guidance), 1, Qt::AlignVCenter);
    headRow->addSpacing(buttonGap);
    headRow->addWidget(refresh, 0, Qt::AlignTop);
    headRow->addSpacing(buttonGap);
    headRow->addWidget(add, 0, Qt::AlignTop);

    auto* tableColumn = new QVBoxLayout(m_tableArea);
    tableColumn->setContentsMargins(0, headingGap, 0, 0);
    tableColumn->setSpacing(0);
    tableColumn->addWidget(m_table);
    tableColumn->addWidget(createBrownLine());
    // Stays hidden until fitTable sees a loaded or failed state.
    m_tableArea->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(headRow);
    column->addSpacing(headingGap);
    column->addWidget(m_tableArea);

    // The rows are all shown and the form scrolls: the wheel over them scrolls the form (it would otherwise
    // count as a pull past the top and reload the documents). The refresh button reloads them.
    m_table->panel().view().viewport()->installEventFilter(this);

    connect(refresh, &QPushButton::clicked, this, &RecordDocumentsSection::fetchDocuments);
    connect(add, &QPushButton::clicked, this,
            [this] { startDetached(addNewDocument(), logUi(), QStringLiteral("Adding a document")); });
    // Every switch of the load-state page refits the table, so its height follows loads that
    // finish later.
    connect(&m_table->panel().states(), &QStackedWidget::currentChanged, this,
            &RecordDocumentsSection::fitTable);
}

void RecordDocumentsSection::fetchDocuments() {
    // fitTable also runs at once, to match whatever state load() leaves the panel in before any
    // page switch arrives.
    m_table->load();
    fitTable();
}

bool RecordDocumentsSection::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && watched == m_table->panel().view().viewport()) {
        // Walks up to the nearest scroll area around the section, the editor's form, and delivers
        // the same wheel event to its viewport.
        for (QWidget* around = parentWidget(); around; around = around->parentWidget()) {
            if (auto* form = qobject_cast<QAbstractScrollArea*>(around)) {
                QCoreApplication::sendEvent(form->viewport(), event);
                break;
            }
        }
        // The wheel event is consumed even when no scroll area is found, so the table's own view
        // never scrolls or reloads from it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<void> RecordDocumentsSection::addNewDocument() {
    const QPointer<RecordDocumentsSection> alive(this);
    // The ref is written before the dialog opens, and the dialog opens only if the section still
    // exists after that write.
    co_await Singleton::setSingleton(StateKey::choosenDocumentRef, documentRefOf(m_refType, m_refId));
    if (alive)
        co_await showAddDocumentDialog(m_shell);
}

void RecordDocumentsSection::fitTable() {
    // Nothing while loading or when there are no documents; otherwise every row, the form scrolling for
    // them. A failed load shows its error with "reload".
    const LoadStateView::State state = m_table->panel().states().state();
    const bool loaded = state == LoadStateView::State::Loaded;
    // The area is shown only for Loaded and Failed; any other state hides it.
    m_tableArea->setVisible(loaded || state == LoadStateView::State::Failed);
    // The head is looked up by object name; if it is not found, its height counts as zero.
    const auto* head = m_table->findChild<QWidget*>(QStringLiteral("documentsListTableHead"));
    const int headHeight = head ? head->sizeHint().height() : 0;
    // Example: with a head 40 high and a rowHeight of 56, three documents give 40 + 168 + 10 =
    // 218, and a failed load gives 40 + 120 + 10 = 170 to make room for its message.
    const int listHeight =
        loaded ? int(m_table->documents().size()) * DocumentListCard::rowHeight : failedHeight;
    m_table->setFixedHeight(headHeight + listHeight + tableBottom);
}

} // namespace quillmere
