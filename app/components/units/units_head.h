#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace quillmere {

class Shell;

// The head of the unit list: a back arrow to the curricula, "<grade> Units", and "Add New Unit", which
// opens the unit editor in focus mode.
class UnitsHead final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(UnitsHead)

public:
    UnitsHead(Shell& shell, const QString& grade, QWidget* parent = nullptr);

private:
    QCoro::Task<void> addNewUnit();

    Shell& m_shell;
};

} // namespace quillmere
