#include "screens/dashboard_screen.h"

namespace quillmere {

DashboardScreen::DashboardScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent) {
    setObjectName(QStringLiteral("dashboardScreen"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("dashboardBody"));
    setBody(body);
}

} // namespace quillmere
