#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace quillmere {

class DocumentsTable;
class Shell;

// The documents of the curriculum, unit or lesson being edited: its heading and guidance, a refresh button
// and "Add New Document", then the documents table (its head, one row per document, a brown line) while
// there are documents to show. A new document appears after the refresh button is pressed; the rows are all
// shown and the editor's form scrolls for them.
class RecordDocumentsSection final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(RecordDocumentsSection)

public:
    // `refType` and `refId` name the record; `heading` and `guidance` are the editor's texts for it.
    RecordDocumentsSection(Shell& shell, QString refType, QString refId, const QString& heading,
                           const QString& guidance, QWidget* parent = nullptr);

    // A new load of the record's documents; the latest load wins.
    void fetchDocuments();
    DocumentsTable& table() const { return *m_table; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<void> addNewDocument();
    void fitTable();

    Shell& m_shell;
    QString m_refType;
    QString m_refId;
    DocumentsTable* m_table;
    QWidget* m_tableArea;
};

} // namespace quillmere
