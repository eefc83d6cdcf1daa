#pragma once

#include <QColor>
#include <QWidget>
#include <array>
#include <optional>
#include <qcoro/qcorotask.h>

class QPushButton;

namespace quillmere {

class BusyLock;
class ChoiceField;
class ColorChoiceButton;
class RecordDocumentsSection;
class FormField;
class Shell;
struct Curriculum;

// The curriculum form, in add mode or, when the `curriculum` entry holds a curriculum as the list's "Edit"
// wrote it, in edit mode (prefilled, with the curriculum's documents). The mode is decided once, when the
// form is built, and the entry is emptied at once. The submit button validates, saves, switches focus mode
// off and shows the curricula list; a failed save keeps the form, its input and focus mode, and says so.
class CurriculumForm final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(CurriculumForm)

public:
    static constexpr std::size_t objectiveCount = 6;
    static constexpr std::size_t characteristicCount = 3;

    explicit CurriculumForm(Shell& shell, QWidget* parent = nullptr);

    bool isEditing() const { return m_editing; }

private:
    void _checkIfInEditingMode();
    void prefill(const Curriculum& curriculum);
    void buildLayout();
    QWidget* createChoiceRow();
    QCoro::Task<void> showColorDialog();
    void changeColor(QRgb colour);
    QCoro::Task<void> _submit();
    bool validate();
    Curriculum curriculumFromForm() const;
    void _curriculumFormGoBackAction();

    Shell& m_shell;
    bool m_editing = false;
    std::optional<QString> _existingCurriculumId;
    QRgb m_pendingColour;
    FormField* m_title;
    std::array<FormField*, objectiveCount> m_objectives{};
    FormField* m_methods;
    std::array<FormField*, characteristicCount> m_characteristics{};
    FormField* m_memorizations;
    ChoiceField* m_type;
    ChoiceField* m_grade;
    ColorChoiceButton* m_colorButton;
    RecordDocumentsSection* m_documents = nullptr;
    QPushButton* m_submit = nullptr;
    BusyLock* m_busy;
};

} // namespace quillmere
