/*
 * Paints a text-only button in a given colour, with a dotted rectangle around it after keyboard
 * focus. The size hint leaves a 4-point border around the text for that rectangle.
 */
#include "components/general/text_button.h"

#include <QPainter>

namespace quillmere {

namespace {
constexpr int focusGap = 4;
}

TextButton::TextButton(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
    : QAbstractButton(parent)
    , m_colour(colour) {
    setText(text);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TextButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // For example, a 120 by 18 text gives a 128 by 26 hint.
    return QSize(metrics.horizontalAdvance(text()), metrics.height())
        .grownBy(QMargins(focusGap, focusGap, focusGap, focusGap));
}

void TextButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(m_colour);
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setPen(QPen(m_colour, 1, Qt::DotLine));
        // Shrunk by one pixel on the right and bottom so the 1-pixel outline lies wholly inside
        // the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace quillmere
