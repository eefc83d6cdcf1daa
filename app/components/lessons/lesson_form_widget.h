#pragma once

#include "models/lesson_model.h"

#include <QWidget>
#include <array>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

class QPushButton;
class QScrollArea;

namespace quillmere {

class BusyLock;
class ChoiceField;
class FormField;
class RecordDocumentsSection;
class LessonOverview;
class LessonStepHeader;
class Shell;
struct OverviewEntry;

// The five-step lesson form: "Basic Information", "Servant Preparation", "Lesson Preparation", "Home
// Activity" and "Lesson Overview", from which the lesson is saved. Add mode, or edit mode when the `lesson`
// entry holds a lesson as the form opens (the entry is emptied then). All steps stay built while the form
// is open, so input survives going between them; only the current one is shown.
class LessonFormWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(LessonFormWidget)

public:
    static constexpr int stepCount = 5;
    static constexpr int overviewStep = stepCount - 1;

    explicit LessonFormWidget(Shell& shell, QWidget* parent = nullptr);

    int currentStep() const { return m_currentStep; }
    // Makes `step` current without validation: a header, a pencil, "Next Section" and "Back" all come here.
    void setCurrentStep(int step);
    bool isEditing() const { return m_editing; }
    // The documents section of edit mode; none in add mode.
    RecordDocumentsSection* downloadables() const { return m_downloadables; }

private:
    // Decides the mode from the `lesson` entry and empties it; answers the lesson to prefill in edit mode.
    std::optional<Lesson> _checkIfInEditingMode();
    void prefill(const Lesson& lesson);
    void fetchLessonDocuments();
    QWidget* createHeaderRow();
    QWidget* createBasicInformationStep();
    QWidget* createServantPreparationStep();
    QWidget* createLessonPreparationStep();
    QWidget* createHomeActivityStep();
    QWidget* createControls();
    std::vector<OverviewEntry> overviewEntries() const;
    void pressMainButton();
    void goBack();
    Lesson lessonFromForm() const;
    QCoro::Task<void> _submit();
    void _lessonFormGoBackAction();
    void showCurrentStep();

    Shell& m_shell;
    QString m_unitId;
    bool m_editing = false;
    QString m_existingLessonId;
    int m_currentStep = 0;
    BusyLock* m_busy;
    ChoiceField* m_type;
    ChoiceField* m_number;
    FormField* m_title;
    std::array<FormField*, 4> m_servantPreparation{};
    std::array<FormField*, 8> m_lessonPreparation{};
    FormField* m_homeActivity = nullptr;
    RecordDocumentsSection* m_downloadables = nullptr;
    LessonOverview* m_overview = nullptr;
    std::array<LessonStepHeader*, stepCount> m_headers{};
    std::array<QWidget*, stepCount> m_steps{};
    QScrollArea* m_scroll = nullptr;
    QPushButton* m_mainButton = nullptr;
};

} // namespace quillmere
