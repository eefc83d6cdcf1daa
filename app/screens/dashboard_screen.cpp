/*
 * Builds the dashboard screen by placing a DashboardWidget into the shared frame as its whole
 * body.
 */
#include "screens/dashboard_screen.h"

#include "components/dashboard/dashboard_widget.h"

namespace quillmere {

DashboardScreen::DashboardScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent) {
    setObjectName(QStringLiteral("dashboardScreen"));
    setBody(new DashboardWidget(shell));
}

} // namespace quillmere
