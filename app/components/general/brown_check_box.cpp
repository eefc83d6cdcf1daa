/*
 * Draws a check box without text by hand: an 18-point box centred in a fixed 32-point square,
 * outlined in the palette's text colour when clear and filled brown with a white tick when
 * checked.
 */
#include "components/general/brown_check_box.h"

#include "main/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace quillmere {

namespace {
constexpr int boxSize = 18;
constexpr int touchSize = 32;
constexpr qreal cornerRadius = 2;
constexpr qreal lineWidth = 2;
} // namespace

BrownCheckBox::BrownCheckBox(QWidget* parent)
    : QCheckBox(parent) {
    setCursor(Qt::PointingHandCursor);
    // The fixed policy keeps the widget at the 32-point square that sizeHint gives.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize BrownCheckBox::sizeHint() const {
    return {touchSize, touchSize};
}

bool BrownCheckBox::hitButton(const QPoint& position) const {
    // The whole 32-point square counts as the button, not only the drawn box.
    return rect().contains(position);
}

void BrownCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // In the 32-point square the box starts at (7, 7), from (32 − 18) / 2.
    const QRectF box((width() - boxSize) / 2.0, (height() - boxSize) / 2.0, boxSize, boxSize);
    const QColor brown = QColor::fromRgba(theme::brown);

    // The halo shows only after keyboard navigation in this window, not after a mouse click.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        QColor halo = QColor::fromRgba(theme::primaryBrown);
        halo.setAlpha(60);
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(rect());
    }

    if (isChecked()) {
        QPainterPath filled;
        filled.addRoundedRect(box, cornerRadius, cornerRadius);
        painter.fillPath(filled, brown);
        QPainterPath tick;
        // The tick runs from the middle of the left side down near the bottom, then up to the top
        // right, inset 4 to 7.5 points from the box edges.
        tick.moveTo(box.left() + 4, box.center().y());
        tick.lineTo(box.left() + 7.5, box.bottom() - 5);
        tick.lineTo(box.right() - 4, box.top() + 5);
        painter.setPen(
            QPen(QColor::fromRgba(theme::white), lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        painter.setPen(QPen(palette().color(QPalette::Text), lineWidth));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the pen width, so the 2-point outline stays within the 18-point box.
        const qreal inset = lineWidth / 2;
        painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), cornerRadius, cornerRadius);
    }
}

} // namespace quillmere
