/*
 * Shows a unit's documents in a DocumentsTable, under a row with the heading, guidance, refresh
 * and add buttons. The table loads through a lambda that queries all documents referring to the
 * unit, and every model reset refits its height to the row count. Adding a document first writes
 * the unit reference to the `choosenDocumentRef` state entry, then opens the add-document dialog.
 */
#include "components/units/unit_downloadables.h"

#include "components/common/action_button.h"
#include "components/common/instruction_paragraph.h"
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

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace quillmere {

namespace {
constexpr int headingPoints = 16;
constexpr int gap = 10;
// The table grows with its rows up to this many; more rows scroll inside it. Its empty and failed texts
// need the room of two rows.
constexpr int mostRowsShown = 5;
constexpr int fewestRowsShown = 2;
constexpr int tableBottomSpace = 12;

// Builds the reference {"refType": unit ref type, "refId": unitId}, which is written to
// `choosenDocumentRef` before the dialog opens.
nlohmann::ordered_json documentRefOf(const QString& unitId) {
    return {{"refType", RefType::unit.toStdString()}, {"refId", unitId.toStdString()}};
}
} // namespace

UnitDownloadables::UnitDownloadables(Shell& shell, QString unitId, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_unitId(std::move(unitId)) {
    setObjectName(QStringLiteral("unitDownloadables"));
    FirestoreClient& store = shell.app().store;
    m_table = new DocumentsTable(
        shell, [&store, id = m_unitId] { return getAllDocumentsOfRef(store, RefType::unit, id); });
    QAbstractItemModel* rows = m_table->panel().view().model();
    connect(rows, &QAbstractItemModel::modelReset, this, &UnitDownloadables::fitTableToRows);
    // Sizes the table once before its first model reset, from whatever rows it holds now.
    fitTableToRows();

    auto* heading = new QLabel(QStringLiteral("Unit Downloadables"));
    heading->setObjectName(QStringLiteral("unitDownloadablesHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(theme::font(headingPoints, QFont::Bold));
    auto* guidance = new InstructionParagraph(
        QStringLiteral("Documents and Files that will appear on unit and will be available as Downloads"));

    QPushButton* refresh = createActionButton(QString(), QStringLiteral("icons/refresh.svg"),
                                              ButtonLook::White, QStringLiteral("refreshUnitDocuments"));
    refresh->setToolTip(QStringLiteral("Refresh documents"));
    // The button has only an icon, so the tooltip text also serves as its accessible name.
    refresh->setAccessibleName(refresh->toolTip());
    QPushButton* addDocument =
        createActionButton(QStringLiteral("Add New Document"), QStringLiteral("icons/upload.svg"),
                           ButtonLook::Brown, QStringLiteral("addUnitDocument"));
    connect(refresh, &QPushButton::clicked, this, &UnitDownloadables::fetchUnitDocuments);
    connect(addDocument, &QPushButton::clicked, this, [this] {
        startDetached(addNewDocument(), logUi(), QStringLiteral("Adding a document to a unit"));
    });

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(heading);
    row->addSpacing(gap);
    row->addWidget(guidance, 1, Qt::AlignVCenter);
    row->addSpacing(gap);
    row->addWidget(refresh);
    row->addSpacing(gap);
    row->addWidget(addDocument);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    column->addLayout(row);
    column->addWidget(m_table);
}

void UnitDownloadables::fitTableToRows() {
    // Example: 0 documents still reserve 2 rows, 3 documents give 3, and 8 are capped at 5 and
    // scroll.
    const int rows = std::clamp(int(m_table->documents().size()), fewestRowsShown, mostRowsShown);
    // The head is found by object name; if it is not found, its height counts as 0.
    const auto* head = m_table->findChild<QWidget*>(QStringLiteral("documentsListTableHead"));
    const int headHeight = head ? head->sizeHint().height() : 0;
    m_table->setFixedHeight(headHeight + rows * DocumentListCard::rowHeight + tableBottomSpace);
}

void UnitDownloadables::fetchUnitDocuments() {
    m_table->load();
}

QCoro::Task<void> UnitDownloadables::addNewDocument() {
    const QPointer<UnitDownloadables> alive(this);
    co_await Singleton::setSingleton(StateKey::choosenDocumentRef, documentRefOf(m_unitId));
    // The dialog opens only if the widget survived the state write.
    if (alive)
        co_await showAddDocumentDialog(m_shell);
}

} // namespace quillmere
