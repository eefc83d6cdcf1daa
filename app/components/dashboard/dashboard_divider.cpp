/*
 * Draws the divider as a 2-point brown bar, vertically centred in a fixed 40-point band. Its
 * indent is worked out from the top-level window's width each time it paints.
 */
#include "components/dashboard/dashboard_divider.h"

#include "main/theme.h"

#include <QPainter>

namespace quillmere {

namespace {
constexpr int bandHeight = 40;
constexpr int thickness = 2;
constexpr double indentShareOfWindow = 0.1;
} // namespace

DashboardDivider::DashboardDivider(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("dashboardDivider"));
    setFixedHeight(bandHeight);
}

void DashboardDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // For a window 1000 wide, the indent is 100, the bar spans width() - 200, and its top is (40 -
    // 2) / 2 = 19.
    const int indent = qRound(window()->width() * indentShareOfWindow);
    painter.fillRect(QRect(indent, (height() - thickness) / 2, width() - 2 * indent, thickness),
                     QColor::fromRgba(theme::brown));
}

} // namespace quillmere
