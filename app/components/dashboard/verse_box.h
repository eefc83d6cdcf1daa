#pragma once

#include <QColor>
#include <QWidget>

namespace quillmere {

// The verse of the welcome panel: wrapped at word boundaries onto at most three lines; what does not fit
// is cut off at the end of the third line.
class VerseBox final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(VerseBox)

public:
    static constexpr int maximumLines = 3;

    VerseBox(QString verse, QColor colour, QWidget* parent = nullptr);

    QString text() const { return m_verse; }
    // The lines drawn at the current width, at most three.
    QStringList visibleLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_verse;
    QColor m_colour;
};

} // namespace quillmere
