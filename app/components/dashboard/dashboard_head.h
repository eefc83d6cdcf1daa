#pragma once

#include <QWidget>

namespace quillmere {

class Shell;

// The dashboard's title band: "Dashboard" at the left, the version line at the right.
class DashboardHead final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(DashboardHead)

public:
    explicit DashboardHead(Shell& shell, QWidget* parent = nullptr);
};

} // namespace quillmere
