/*
 * Paints a drawer entry by hand: a white icon at the left, the white label after it, and a
 * translucent white fill while the entry is hovered, pressed or has keyboard focus.
 */
#include "components/general/drawer_entry.h"

#include "components/common/asset_images.h"
#include "main/theme.h"

#include <QPainter>

namespace quillmere {

namespace {
constexpr int entryHeight = 48;
constexpr int sidePadding = 16;
constexpr int iconExtent = 24;
constexpr int iconGap = 16;
constexpr int labelPoints = 14;
// Translucent, so that the white icon and label stay readable on it.
constexpr int hoverAlpha = 48;
constexpr int focusAlpha = 32;
} // namespace

DrawerEntry::DrawerEntry(const QString& label, const QString& iconName, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(svgPixmap(iconName, QSize(iconExtent, iconExtent), QColor::fromRgba(theme::white))) {
    setText(label);
    setFont(theme::font(labelPoints, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setFixedHeight(entryHeight);
    // An ignored width lets the drawer decide the entry's width; the label is elided when the
    // entry is narrower than sizeHint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize DrawerEntry::sizeHint() const {
    return {sidePadding * 2 + iconExtent + iconGap + QFontMetrics(font()).horizontalAdvance(text()),
            entryHeight};
}

void DrawerEntry::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool keyboardFocus = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    if (underMouse() || isDown() || keyboardFocus)
        painter.fillRect(rect(), QColor(255, 255, 255, underMouse() || isDown() ? hoverAlpha : focusAlpha));

    // The icon is centred vertically, (48 − 24) / 2 = 12 from the top.
    painter.drawPixmap(QPoint(sidePadding, (height() - iconExtent) / 2), m_icon);
    // Example: an entry 280 wide has a label box that starts at x 56 and is 280 − 72 = 208 wide.
    const QRect labelBox(sidePadding + iconExtent + iconGap, 0,
                         width() - sidePadding * 2 - iconExtent - iconGap, height());
    painter.setPen(QColor::fromRgba(theme::white));
    painter.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, labelBox.width()));
}

} // namespace quillmere
