/*
 * Draws the drawer's logout button: a rounded white fill that darkens on hover and on press, a
 * brown focus ring shown after keyboard navigation, the label at the left and the icon at the
 * right. sizeHint and paintEvent use the same spacing rule, so at the hinted width the painted
 * layout matches the hint, and in a narrower button paintEvent shrinks the spacing before it
 * elides the label.
 */
#include "components/general/logout_button.h"

#include "components/common/asset_images.h"
#include "main/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace quillmere {

namespace {
constexpr int innerSpacing = 20;
constexpr int minimumSideSpacing = 6;
constexpr int iconExtent = 20;
constexpr int labelPoints = 14;
constexpr qreal cornerRadius = 4;
} // namespace

LogoutButton::LogoutButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(svgPixmap(QStringLiteral("icons/logout.svg"), QSize(iconExtent, iconExtent),
                       QColor::fromRgba(theme::brown))) {
    setObjectName(QStringLiteral("logoutButton"));
    setText(QStringLiteral("Account Logout"));
    setFont(theme::font(labelPoints, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The font is set above, so the fixed height follows from the label font. The width is left to
    // the layout, since the horizontal policy is Ignored.
    setFixedHeight(sizeHint().height());
}

// Three spacings (left, between, right) plus the text and the icon across, and a spacing above and
// below the taller of text and icon. For example, a 110-point label with a 17-point font height
// gives 60 + 110 + 20 = 190 by 40 + 20 = 60.
QSize LogoutButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return {innerSpacing * 3 + metrics.horizontalAdvance(text()) + iconExtent,
            innerSpacing * 2 + std::max(metrics.height(), iconExtent)};
}

void LogoutButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = QColor::fromRgba(theme::white);
    // Press takes precedence over hover, so a held button keeps the stronger 115 darkening while
    // the pointer is still over it.
    if (isDown())
        fill = fill.darker(115);
    else if (underMouse())
        fill = fill.darker(106);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(background, fill);

    const QColor brown = QColor::fromRgba(theme::brown);
    // The ring appears only when focus came from the keyboard, not after a mouse click, and sits 3
    // points inside the edge.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setPen(QPen(brown, 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), cornerRadius, cornerRadius);
    }

    // In a narrow drawer (the smallest window) the side spacing gives way before the label is cut short.
    const int textWidth = painter.fontMetrics().horizontalAdvance(text());
    // The space left beside text and icon is split three ways and held between 6 and 20. At 190
    // wide with a 110 label, (190-110-20)/3 gives 20. At 150 wide it gives 6, and below that the
    // result stays at 6 while the label is elided.
    const int sideSpacing =
        std::clamp((width() - textWidth - iconExtent) / 3, minimumSideSpacing, innerSpacing);
    const QRect content = rect().marginsRemoved(QMargins(sideSpacing, 0, sideSpacing, 0));
    // The icon's right edge lines up with the content's right edge and is centred vertically.
    painter.drawPixmap(QPoint(content.right() + 1 - iconExtent, (height() - iconExtent) / 2), m_icon);
    // The label box ends half a spacing before the icon, and elidedText cuts the label to that
    // width.
    const QRect labelBox = content.adjusted(0, 0, -(iconExtent + sideSpacing / 2), 0);
    painter.setPen(brown);
    painter.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, labelBox.width()));
}

} // namespace quillmere
