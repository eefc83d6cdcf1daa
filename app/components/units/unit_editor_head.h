#pragma once

#include <QWidget>

namespace quillmere {

class Shell;

// The head of the unit editor: a back arrow that asks before leaving focus mode, and the title of the
// mode ("Editing a <grade> Unit" or "Adding new Unit in <grade>").
class UnitEditorHead final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(UnitEditorHead)

public:
    UnitEditorHead(Shell& shell, bool editing, const QString& grade, QWidget* parent = nullptr);

private:
    void showUnitFocusModeDialog();

    Shell& m_shell;
};

} // namespace quillmere
