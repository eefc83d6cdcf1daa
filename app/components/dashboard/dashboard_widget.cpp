/*
 * Stacks the dashboard's parts in one margin-free, zero-spacing column: head, a 20-point gap,
 * welcome panel, divider, analytics panel (given the shell's app store), and another gap. A final
 * stretch keeps everything at the top when the window is taller than the content.
 */
#include "components/dashboard/dashboard_widget.h"

#include "components/dashboard/analytics_panel.h"
#include "components/dashboard/dashboard_divider.h"
#include "components/dashboard/dashboard_head.h"
#include "components/dashboard/welcome_panel.h"
#include "main/shell.h"

#include <QVBoxLayout>

namespace quillmere {

namespace {
constexpr int gap = 20;
} // namespace

DashboardWidget::DashboardWidget(Shell& shell, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("dashboardBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new DashboardHead(shell));
    column->addSpacing(gap);
    column->addWidget(new WelcomePanel);
    column->addWidget(new DashboardDivider);
    column->addWidget(new AnalyticsPanel(shell.app().store));
    column->addSpacing(gap);
    column->addStretch();
}

} // namespace quillmere
