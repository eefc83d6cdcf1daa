#pragma once

#include <QWidget>

namespace quillmere {

// The brown line between the welcome panel and the analytics: 2 points thick in a band 40 points high,
// indented at each end by a tenth of the window's width.
class DashboardDivider final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(DashboardDivider)

public:
    explicit DashboardDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quillmere
