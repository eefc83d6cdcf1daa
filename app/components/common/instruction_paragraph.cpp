/*
 * Styles a wrapping label as muted 13-point plain text placed at the top leading corner, so any
 * markup in the guidance is shown literally.
 */
#include "components/common/instruction_paragraph.h"

#include "main/theme.h"

namespace quillmere {

namespace {
constexpr int textPoints = 13;
}

InstructionParagraph::InstructionParagraph(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setFont(theme::font(textPoints));
    setWordWrap(true);
    setAlignment(Qt::AlignLeading | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    QPalette muted = palette();
    muted.setColor(QPalette::WindowText, QColor::fromRgba(theme::mutedText));
    setPalette(muted);
}

} // namespace quillmere
