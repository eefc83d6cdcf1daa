#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

class QPushButton;

namespace quillmere {

class DocumentsTable;
class Shell;

// The documents of the curriculum being edited: "Curriculum Downloadables" with its guidance, a refresh
// button and "Add New Document", then the documents table (its head, one row per document, a brown line)
// while there are documents to show. A new document appears after the refresh button is pressed.
class CurriculumDocumentsSection final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(CurriculumDocumentsSection)

public:
    CurriculumDocumentsSection(Shell& shell, QString curriculumId, QWidget* parent = nullptr);

    // fetchCurriculumDocuments: a new load of the documents.
    void fetchCurriculumDocuments();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<void> addNewDocument();
    void fitTable();

    Shell& m_shell;
    QString m_curriculumId;
    DocumentsTable* m_table;
    QWidget* m_tableArea;
};

} // namespace quillmere
