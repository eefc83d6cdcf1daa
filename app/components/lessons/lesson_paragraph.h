#pragma once

#include <QColor>
#include <QLabel>

namespace quillmere {

// A text block of the lesson form, for its guidance texts and the values on the overview: 13 points in the
// given colour, line height 1.3, start-aligned and wrapping, with 8 points of space on every side.
class LessonParagraph final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY(LessonParagraph)

public:
    LessonParagraph(const QString& text, const QColor& colour, QWidget* parent = nullptr);

    void setParagraph(const QString& text, const QColor& colour);
    // The text as given, without the markup that sets its line height.
    const QString& paragraph() const { return m_text; }
    const QColor& colour() const { return m_colour; }

private:
    QString m_text;
    QColor m_colour;
};

// The paragraph at three quarters of the width it is given, as the form lays its text blocks out.
QWidget* threeQuarterWidth(LessonParagraph* paragraph);

} // namespace quillmere
