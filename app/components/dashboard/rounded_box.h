#pragma once

#include <QColor>
#include <QWidget>

namespace quillmere {

// A filled rectangle with rounded corners that holds other widgets: the date band, the clock box, the
// analytics tiles and their count circles.
class RoundedBox final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(RoundedBox)

public:
    RoundedBox(QColor fill, qreal cornerRadius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    qreal m_cornerRadius;
};

} // namespace quillmere
