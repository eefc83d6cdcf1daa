/*
 * Builds the documents table: a header row above a list of `Document` records, each with an
 * Open/Edit/Delete options menu. The header, the painted rows and the options-button placement all
 * take their columns from `documentColumnShares` with the same side inset, so the headings line up
 * with the cells. `load` runs the caller's loader through `m_list`, which first refreshes the
 * card's editor names. A chosen menu entry reaches `chooseOption`, which opens the link, starts
 * the edit dialog, or asks before deleting.
 */
#include "components/documents/documents_table.h"

#include "components/common/screen_dialogs.h"
#include "components/documents/add_document_dialog.h"
#include "components/documents/document_list_card.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/message_bar.h"
#include "main/shell.h"
#include "main/theme.h"
#include "platform/host_services.h"
#include "singleton/singleton.h"
#include "singleton/state_keys.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace quillmere {

namespace {
constexpr int headingPoints = 14;
constexpr int tableInset = 30;
// The header uses the card's own inset, so its columns start and end where the painted row cells
// do.
constexpr int rowInset = DocumentListCard::sideInset;
const QString emptyText = QStringLiteral("There is no documents yet.");
const QString onlyWebLinksMessage = QStringLiteral("Only web links can be opened");

// The values follow the order of the menu entries given to `OptionsListView` in the constructor;
// reordering either one changes which action an entry runs.
enum Option { OpenOption, EditOption, DeleteOption };

QFrame* createBrownLine() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette brown = line->palette();
    brown.setColor(QPalette::Window, QColor::fromRgba(theme::brown));
    line->setPalette(brown);
    return line;
}

QString describeRow(const Document& document, const EditorNames& editors) {
    const std::array<QString, 5> cells = documentCellTexts(document, editors);
    // Joins the five cell texts into one line for the model, using the same texts that the card
    // paints.
    return QStringList(cells.begin(), cells.end()).join(QStringLiteral(", "));
}
} // namespace

QWidget* documentsListTableHead() {
    auto* head = new QWidget;
    head->setObjectName(QStringLiteral("documentsListTableHead"));
    auto* column = new QVBoxLayout(head);
    column->setContentsMargins(tableInset, 10, tableInset, 10);
    column->setSpacing(0);
    column->addWidget(createBrownLine());

    auto* titles = new QHBoxLayout;
    titles->setContentsMargins(rowInset, 12, rowInset, 12);
    titles->setSpacing(0);
    const std::array<QString, 6> headings{
        QStringLiteral("Document Name"),   QStringLiteral("Document Editor"),
        QStringLiteral("Last Updated At"), QStringLiteral("Document SubType"),
        QStringLiteral("Document Status"), QStringLiteral("Options")};
    for (std::size_t index = 0; index < headings.size(); ++index) {
        auto* title = new QLabel(headings[index]);
        title->setTextFormat(Qt::PlainText);
        title->setAlignment(Qt::AlignCenter);
        title->setFont(theme::font(headingPoints, QFont::Bold));
        QPalette brown = title->palette();
        brown.setColor(QPalette::WindowText, QColor::fromRgba(theme::brown));
        title->setPalette(brown);
        // The Ignored horizontal policy keeps each heading's text width from affecting the layout,
        // so column widths follow the stretch shares alone, as in the rows.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        titles->addWidget(title, documentColumnShares[index]);
    }
    column->addLayout(titles);

    auto* lowerLine = new QHBoxLayout;
    lowerLine->setContentsMargins(rowInset, 0, rowInset, 0);
    lowerLine->addWidget(createBrownLine());
    column->addLayout(lowerLine);
    return head;
}

DocumentsTable::DocumentsTable(Shell& shell, Loader loader, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_card(new DocumentListCard(this))
    , m_panel(new ListPanel(
          emptyText,
          new OptionsListView({QStringLiteral("Open"), QStringLiteral("Edit"), QStringLiteral("Delete")},
                              QColor::fromRgba(theme::brown), QColor::fromRgba(theme::white),
                              QColor::fromRgba(theme::brown)),
          shell.timings().pullToRefreshWait))
    , m_model(new RecordListModel<Document>(
          [card = m_card](const Document& document) { return describeRow(document, card->editorNames()); },
          this))
    , m_list(*m_panel, *m_model, [card = m_card, loader = std::move(loader)] {
        // Editor names come from the users directory as it is when the rows are loaded.
        card->setEditorNames(EditorNames::fromStateStore());
        return loader();
    }) {
    setObjectName(QStringLiteral("documentsTable"));
    OptionsListView& view = m_panel->view();
    view.setObjectName(QStringLiteral("documentList"));
    view.setAccessibleName(QStringLiteral("Documents"));
    view.setItemDelegate(m_card);
    // Example: centring the options button in the sixth cell. In a row whose inner width is 1200,
    // that cell spans 1100 to 1200, and the button is centred on x = 1150.
    view.setButtonPlacement([](const QRect& row) {
        const QRect inner = row.adjusted(rowInset, 0, -rowInset, 0);
        const QRect options = documentColumns(inner)[5];
        constexpr int size = OptionsListView::optionsButtonSize;
        return QRect(options.center().x() - size / 2, options.center().y() - size / 2, size, size);
    });
    connect(&view, &OptionsListView::optionChosen, this, &DocumentsTable::chooseOption);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(documentsListTableHead());
    auto* listArea = new QHBoxLayout;
    listArea->setContentsMargins(tableInset, 0, tableInset, 10);
    listArea->addWidget(m_panel);
    column->addLayout(listArea, 1);
}

void DocumentsTable::load() {
    m_list.reload();
}

const std::vector<Document>& DocumentsTable::documents() const {
    return m_model->records();
}

void DocumentsTable::chooseOption(int row, int entry) {
    // A row index that is out of range for the current model, for example after a reload, is
    // ignored.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The record is copied because the edit and delete coroutines outlive this call, and the model
    // may change while they wait.
    const Document document = m_model->record(row);
    switch (entry) {
    case OpenOption:
        open(document);
        break;
    case EditOption:
        startDetached(edit(document), logUi(), QStringLiteral("Editing a document"));
        break;
    case DeleteOption:
        startDetached(confirmDeletion(document), logUi(), QStringLiteral("Deleting a document"));
        break;
    default:
        break;
    }
}

void DocumentsTable::open(const Document& document) {
    // A stored link is outside input: only web addresses go to the system's opener.
    const QUrl link(document.link.value_or(QString()).trimmed(), QUrl::StrictMode);
    const QString scheme = link.scheme().toLower();
    if (!link.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        link.host().isEmpty()) {
        m_shell.messageBar().showError(onlyWebLinksMessage);
        return;
    }
    m_shell.app().host.openUrl(link);
}

QCoro::Task<void> DocumentsTable::edit(Document document) {
    m_shell.messageBar().hide();
    // The `document` entry must be written before the dialog opens, because the dialog reads it in
    // its constructor to enter edit mode.
    co_await Singleton::setSingleton(StateKey::document, document.docToJson());
    co_await showAddDocumentDialog(m_shell);
}

QCoro::Task<void> DocumentsTable::confirmDeletion(Document document) {
    m_shell.messageBar().hide();
    const QString answer = co_await m_shell.dialogs().ask(deletionQuestion(
        QStringLiteral("Document Deletion"), QStringLiteral("Are you sure about deleting this document?")));
    // A document without an id cannot be deleted, so nothing happens for it even after a "delete"
    // answer.
    if (answer != deleteAnswer || !document.id)
        co_return;
    // The deletion is not awaited, and the table is not reloaded here.
    startDetached(deleteDocument(m_shell.app().store, *document.id), logStore(),
                  QStringLiteral("Deleting document %1").arg(*document.id));
}

} // namespace quillmere
