#pragma once

#include "screens/screen_frame.h"

#include <qcoro/qcorotask.h>

namespace quillmere {

class DocumentsTable;
class Shell;

// The media center: the documents of one kind (curricula, units or lessons), with the whole-store link
// check.
class DocumentsScreen final : public ScreenFrame {
    Q_OBJECT
    Q_DISABLE_COPY(DocumentsScreen)

public:
    explicit DocumentsScreen(Shell& shell, QWidget* parent = nullptr);

private:
    QWidget* createCategoryBar();
    QCoro::Task<void> chooseCategory(QString refType);

    Shell& m_shell;
    DocumentsTable* m_table;
};

} // namespace quillmere
