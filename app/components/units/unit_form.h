#pragma once

#include "models/unit_model.h"

#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class QPushButton;

namespace quillmere {

class BusyLock;
class ChoiceField;
class FormField;
class Shell;
class RecordDocumentsSection;

// The unit form: type, number, title (required) and description, the unit's documents in edit mode, and
// "Add Unit" or "Update Unit". Edit mode when the `unit` entry holds a unit as the form opens; the form
// empties that entry at once, so the next opening starts in add mode.
class UnitFormWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(UnitFormWidget)

public:
    static const QStringList numberChoices;
    static const QStringList typeChoices;

    explicit UnitFormWidget(Shell& shell, QWidget* parent = nullptr);

    bool isEditing() const { return m_editing; }

private:
    void _checkIfInEditingMode();
    void fetchUnitDocuments();
    void buildLayout();
    Unit unitFromForm() const;
    QCoro::Task<void> _submit();
    void _unitFormGoBackAction();

    Shell& m_shell;
    std::optional<QString> m_curriculumId;
    bool m_editing = false;
    QString m_existingUnitId;
    ChoiceField* m_type;
    ChoiceField* m_number;
    FormField* m_title;
    FormField* m_description;
    RecordDocumentsSection* m_documents = nullptr;
    QPushButton* m_submit = nullptr;
    BusyLock* m_busy;
};

} // namespace quillmere
