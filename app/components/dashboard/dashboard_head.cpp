/*
 * Lays out the dashboard's title band as one row with 15-point margins: a 26-point bold black
 * "Dashboard" label, a stretch, then the VersionLine. The stretch pushes the version text to the
 * right edge at any width.
 */
#include "components/dashboard/dashboard_head.h"

#include "components/dashboard/styled_label.h"
#include "components/dashboard/version_line.h"
#include "main/theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quillmere {

namespace {
constexpr int margin = 15;
constexpr int titlePoints = 26;
} // namespace

DashboardHead::DashboardHead(Shell& shell, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("dashboardHead"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(margin, margin, margin, margin);
    row->addWidget(createStyledLabel(QStringLiteral("Dashboard"), titlePoints, QFont::Bold, QColor(Qt::black),
                                     QStringLiteral("dashboardTitle")));
    row->addStretch();
    // The VersionLine receives the shell, through which it reads the installed and published
    // versions.
    row->addWidget(new VersionLine(shell));
}

} // namespace quillmere
