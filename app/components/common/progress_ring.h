#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace quillmere {

// A small turning circle that says "under way": the integrity check's indicator and the pull-to-refresh
// indicator of the lists. It turns only while shown.
class ProgressRing final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(ProgressRing)

public:
    ProgressRing(int diameter, qreal strokeWidth, QColor colour, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal m_strokeWidth;
    QColor m_colour;
    QTimer m_animation;
    QElapsedTimer m_since;
};

} // namespace quillmere
