#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace quillmere {

class DocumentsTable;
class Shell;

// The documents of the lesson being edited, on the form's "Home Activity" step: "Lesson Downloadables" with
// its guidance, a refresh button, "Add New Document", and the documents table, which shows nothing while it
// loads or when the lesson has no documents and otherwise every row, the form scrolling for them. The table
// is loaded again only by the refresh button.
class LessonDownloadables final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(LessonDownloadables)

public:
    LessonDownloadables(Shell& shell, QString lessonId, QWidget* parent = nullptr);

    // Starts a new load of the lesson's documents; the latest load wins.
    void fetchLessonDocuments();
    DocumentsTable& table() const { return *m_table; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitTableToRows();
    QCoro::Task<void> addNewDocument();

    Shell& m_shell;
    QString m_lessonId;
    DocumentsTable* m_table;
};

} // namespace quillmere
