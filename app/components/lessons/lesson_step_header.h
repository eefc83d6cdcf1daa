#pragma once

#include <QAbstractButton>

namespace quillmere {

// The header of one step of the lesson form: a circle with the step's number (a tick once the step is
// passed) and the step's title. Drawn active when the current step is this one or a later one. A press,
// by mouse, keyboard or assistive tool, asks for this step.
class LessonStepHeader final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY(LessonStepHeader)

public:
    LessonStepHeader(int step, const QString& title, QWidget* parent = nullptr);

    // Shows the header for `currentStep` being the form's current step.
    void showForCurrentStep(int currentStep);
    bool isPassed() const { return m_passed; }
    bool isActive() const { return m_active; }

    QSize sizeHint() const override;
    // The circle alone: in a narrow window the title is cut short.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_step;
    bool m_passed = false;
    bool m_active = false;
};

} // namespace quillmere
