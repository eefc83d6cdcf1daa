#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace quillmere {

class DocumentsTable;
class Shell;

// The documents of the unit being edited: "Unit Downloadables" with its guidance, a refresh button, "Add New
// Document", and the documents table. The table is loaded again only by the refresh button.
class UnitDownloadables final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(UnitDownloadables)

public:
    UnitDownloadables(Shell& shell, QString unitId, QWidget* parent = nullptr);

    // Starts a new load of the unit's documents; the latest load wins.
    void fetchUnitDocuments();
    DocumentsTable& table() const { return *m_table; }

private:
    void fitTableToRows();
    QCoro::Task<void> addNewDocument();

    Shell& m_shell;
    QString m_unitId;
    DocumentsTable* m_table;
};

} // namespace quillmere
