/*
 * A button painted by hand: its text on the left, then a circle in the shown colour. The colour is
 * also given to assistive tools as the accessible description through colorText, and that
 * description is refreshed on every change. sizeHint and paintEvent use the same constants, so the
 * painted layout fits the size the button asks for.
 */
#include "components/curriculums/color_choice_button.h"

#include "helpers/color_text.h"
#include "main/theme.h"

#include <QPainter>

namespace quillmere {

namespace {
constexpr int textPoints = 14;
constexpr int circleSize = 30;
constexpr int circleGap = 10;
constexpr int inset = 8;
} // namespace

ColorChoiceButton::ColorChoiceButton(QRgb shownColour, QWidget* parent)
    : QAbstractButton(parent)
    , m_shownColour(shownColour) {
    setText(QStringLiteral("Choose Curriculum color"));
    setAccessibleName(text());
    setAccessibleDescription(colorText(shownColour));
    setFont(theme::font(textPoints, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ColorChoiceButton::setShownColour(QRgb colour) {
    m_shownColour = colour;
    setAccessibleDescription(colorText(colour));
    update();
}

QSize ColorChoiceButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // For example, text 180 points wide with a font height of 20 gives 8+180+10+30+8 = 236 wide
    // and max(30,20)+16 = 46 high.
    return QSize(inset + metrics.horizontalAdvance(text()) + circleGap + circleSize + inset,
                 std::max(circleSize, metrics.height()) + 2 * inset);
}

void ColorChoiceButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor brown = QColor::fromRgba(theme::brown);
    if (underMouse() || hasFocus())
        painter.fillRect(rect(), QColor(brown.red(), brown.green(), brown.blue(), 20));
    const QFontMetrics metrics(font());
    // When the button is narrower than its hint, the text shrinks and is elided so the circle
    // stays whole. The circle follows the text directly rather than sitting at the right edge.
    const int textWidth =
        std::min(metrics.horizontalAdvance(text()), width() - 2 * inset - circleGap - circleSize);
    painter.setPen(brown);
    painter.drawText(QRect(inset, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text(), Qt::ElideRight, textWidth));
    // With no pen, the circle is drawn without an outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(m_shownColour));
    painter.drawEllipse(
        QRect(inset + textWidth + circleGap, (height() - circleSize) / 2, circleSize, circleSize));
}

} // namespace quillmere
