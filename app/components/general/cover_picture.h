#pragma once

#include <QPixmap>
#include <QWidget>

namespace quillmere {

// A picture scaled to cover the whole widget, keeping its proportions; what overflows is cut off evenly
// on both sides.
class CoverPicture final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(CoverPicture)

public:
    explicit CoverPicture(QPixmap picture, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap m_picture;
    QPixmap m_scaled;
};

} // namespace quillmere
