#pragma once

#include <QWidget>

namespace quillmere {

class Shell;

// The dashboard's body, from the top: the head, the welcome panel, the divider and the analytics panel.
class DashboardWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(DashboardWidget)

public:
    explicit DashboardWidget(Shell& shell, QWidget* parent = nullptr);
};

} // namespace quillmere
