#pragma once

#include "components/common/record_list.h"
#include "models/document_model.h"

#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace quillmere {

class DocumentListCard;
class Shell;

// The heading of the documents table: six bold brown column titles between two brown lines.
QWidget* documentsListTableHead();

// The documents table of the media center and of the three editors: its heading, then the rows of one
// load of documents, each row a DocumentListCard with the options "Open", "Edit", "Delete".
// The loader is called for the first load (load()) and for every reload.
class DocumentsTable final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(DocumentsTable)

public:
    using Loader = std::function<QCoro::Task<std::vector<Document>>()>;

    DocumentsTable(Shell& shell, Loader loader, QWidget* parent = nullptr);

    // Starts a new load of the rows; the latest load wins.
    void load();
    ListPanel& panel() const { return *m_panel; }
    const std::vector<Document>& documents() const;

private:
    void chooseOption(int row, int entry);
    void open(const Document& document);
    QCoro::Task<void> edit(Document document);
    QCoro::Task<void> confirmDeletion(Document document);

    Shell& m_shell;
    DocumentListCard* m_card;
    ListPanel* m_panel;
    RecordListModel<Document>* m_model;
    RecordList<Document> m_list;
};

} // namespace quillmere
