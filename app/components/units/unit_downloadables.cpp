#include "components/units/unit_downloadables.h"

#include "components/common/action_button.h"
#include "components/common/instruction_paragraph.h"
#include "components/documents/add_document_dialog.h"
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

namespace quillmere {

namespace {
constexpr int headingPoints = 16;
constexpr int gap = 10;
// Room for the table's heading and five rows; more rows scroll inside the table.
constexpr int tableHeight = 360;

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
    m_table->setFixedHeight(tableHeight);

    auto* heading = new QLabel(QStringLiteral("Unit Downloadables"));
    heading->setObjectName(QStringLiteral("unitDownloadablesHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(theme::font(headingPoints, QFont::Bold));
    auto* guidance = new InstructionParagraph(
        QStringLiteral("Documents and Files that will appear on unit and will be available as Downloads"));

    QPushButton* refresh = createActionButton(QString(), QStringLiteral("icons/refresh.svg"),
                                              ButtonLook::White, QStringLiteral("refreshUnitDocuments"));
    refresh->setToolTip(QStringLiteral("Refresh documents"));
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
    row->addWidget(guidance, 1);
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

void UnitDownloadables::fetchUnitDocuments() {
    m_table->load();
}

QCoro::Task<void> UnitDownloadables::addNewDocument() {
    const QPointer<UnitDownloadables> alive(this);
    co_await Singleton::setSingleton(StateKey::choosenDocumentRef, documentRefOf(m_unitId));
    if (alive)
        co_await showAddDocumentDialog(m_shell);
}

} // namespace quillmere
