/*
 * Draws a verse as wrapped text cut to maximumLines lines. visibleLines lays the text out with
 * QTextLayout at the widget's current width. paintEvent then draws each returned line in its own
 * row, one line-spacing tall, so the drawn height is at most three line spacings.
 */
#include "components/dashboard/verse_box.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

namespace quillmere {

VerseBox::VerseBox(QString verse, QColor colour, QWidget* parent)
    : QWidget(parent)
    , m_verse(std::move(verse))
    , m_colour(colour) {
    setAccessibleName(m_verse);
    // The Ignored horizontal policy stops the verse's natural width from widening the panel; the
    // vertical policy is fixed.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QStringList VerseBox::visibleLines() const {
    QTextLayout layout(m_verse, font());
    QTextOption wrapping;
    // A single word wider than the box is broken mid-word instead of running past the edge.
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    QStringList lines;
    layout.beginLayout();
    // The loop stops at three lines; text after that never gets a line, so it is dropped without
    // an ellipsis.
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < maximumLines;
         line = layout.createLine()) {
        line.setLineWidth(width());
        // Trimming removes the space left at each wrap point, and the leading space of the next
        // line.
        lines.append(m_verse.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

void VerseBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(m_colour);
    const int lineHeight = fontMetrics().lineSpacing();
    int top = 0;
    for (const QString& line : visibleLines()) {
        painter.drawText(QRect(0, top, width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        top += lineHeight;
    }
}

} // namespace quillmere
