/*
 * A custom-painted button showing a mail icon, then a lead text in the normal weight and the email
 * in bold, in white on a rounded brown fill. sizeHint adds the padding, icon and gap to the lead
 * and email widths, each measured in the font that paintEvent uses for it; the height is fixed at
 * 44. The fill lightens when hovered and more when pressed, and a ring shows keyboard focus.
 */
#include "components/settings/reset_email_button.h"

#include "components/common/asset_images.h"
#include "main/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace quillmere {

namespace {
constexpr int textPoints = 14;
constexpr int iconExtent = 20;
constexpr int iconGap = 10;
constexpr int padding = 18;
constexpr int buttonHeight = 44;
constexpr qreal cornerRadius = 8;

QFont boldOf(const QFont& font) {
    QFont bold = font;
    bold.setWeight(QFont::Bold);
    return bold;
}
} // namespace

ResetEmailButton::ResetEmailButton(const QString& email, QWidget* parent)
    : QAbstractButton(parent)
    , m_email(email)
    , m_icon(svgPixmap(QStringLiteral("icons/mail.svg"), QSize(iconExtent, iconExtent),
                       QColor::fromRgba(theme::white))) {
    // text() holds the full string, while paintEvent draws the lead and m_email separately.
    setText(lead + email);
    setFont(theme::font(textPoints, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Hover events make the button repaint on enter and leave, so the underMouse tint appears and
    // clears.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ResetEmailButton::sizeHint() const {
    // A 100-pixel lead and a 150-pixel bold email give 36 + 20 + 10 + 250 = 316 pixels.
    const int textWidth = QFontMetrics(font()).horizontalAdvance(lead) +
                          QFontMetrics(boldOf(font())).horizontalAdvance(m_email);
    return {padding * 2 + iconExtent + iconGap + textWidth, buttonHeight};
}

void ResetEmailButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = QColor::fromRgba(theme::brown);
    // Pressed is checked first, so a held button shows the stronger 150 tint even while hovered.
    if (isDown())
        fill = fill.lighter(150);
    else if (underMouse())
        fill = fill.lighter(130);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, fill);
    if (hasFocus()) {
        painter.setPen(QPen(QColor::fromRgba(theme::primaryBrown), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), cornerRadius, cornerRadius);
    }

    int left = padding;
    painter.drawPixmap(left, (height() - iconExtent) / 2, m_icon);
    left += iconExtent + iconGap;
    painter.setPen(QColor::fromRgba(theme::white));
    painter.setFont(font());
    const QRect leadBox(left, 0, width() - left, height());
    painter.drawText(leadBox, Qt::AlignLeft | Qt::AlignVCenter, lead);
    // The email starts where the lead ends, measured in the normal font set just above.
    left += painter.fontMetrics().horizontalAdvance(lead);
    painter.setFont(boldOf(font()));
    // The width is clamped at zero for when the lead already reaches the right edge.
    painter.drawText(QRect(left, 0, std::max(0, width() - left), height()), Qt::AlignLeft | Qt::AlignVCenter,
                     m_email);
}

} // namespace quillmere
