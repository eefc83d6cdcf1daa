#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <future>

namespace quillmere {

// A picture scaled to cover the whole widget, keeping its proportions; what overflows is cut off evenly
// on both sides. The picture may still be decoding when the widget is built; it is taken when the widget
// first gets its size.
class CoverPicture final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(CoverPicture)

public:
    explicit CoverPicture(std::shared_future<QImage> picture, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_future<QImage> m_decoding;
    QPixmap m_picture;
    QPixmap m_scaled;
};

} // namespace quillmere
