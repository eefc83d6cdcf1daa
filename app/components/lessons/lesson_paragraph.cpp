/*
 * Sets up the label-based text blocks of the lesson form. The constructor fixes the font,
 * wrapping, alignment and margin. setParagraph stores the plain text and colour, then renders the
 * text as escaped rich text in the palette's colour. threeQuarterWidth puts a paragraph in a row
 * whose stretch factors of 3 and 1 give it three quarters of the width.
 */
#include "components/lessons/lesson_paragraph.h"

#include "main/theme.h"

#include <QHBoxLayout>

namespace quillmere {

namespace {
constexpr int textPoints = 13;
constexpr int space = 8;
} // namespace

LessonParagraph::LessonParagraph(const QString& text, const QColor& colour, QWidget* parent)
    : QLabel(parent) {
    setFont(theme::font(textPoints));
    setWordWrap(true);
    setAlignment(Qt::AlignLeading | Qt::AlignTop);
    setMargin(space);
    // The label only displays text: it allows no selection or clicks.
    setTextInteractionFlags(Qt::NoTextInteraction);
    setParagraph(text, colour);
}

void LessonParagraph::setParagraph(const QString& text, const QColor& colour) {
    m_text = text;
    m_colour = colour;
    // Rich text only to set the line height; the text itself is escaped, so it is always shown as typed.
    setTextFormat(Qt::RichText);
    setText(QStringLiteral("<div style=\"line-height:130%; white-space:pre-wrap;\">%1</div>")
                .arg(text.toHtmlEscaped()));
    // Assistive tools get the plain text rather than the markup.
    setAccessibleName(text);
    QPalette ink = palette();
    // The colour comes through the palette, not the markup, so every setParagraph call swaps it by
    // replacing WindowText.
    ink.setColor(QPalette::WindowText, colour);
    setPalette(ink);
}

QWidget* threeQuarterWidth(LessonParagraph* paragraph) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // In an 800-pixel row the paragraph gets about 600 pixels and the stretch about 200.
    row->addWidget(paragraph, 3);
    row->addStretch(1);
    return box;
}

} // namespace quillmere
