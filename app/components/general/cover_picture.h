#pragma once

#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <future>

namespace quillmere {

// A picture scaled to cover the whole widget, keeping its proportions; what overflows is cut off evenly
// on both sides. The picture may still be decoding when the widget is first drawn: the widget then shows
// its background colour and draws the picture as soon as it is ready, so the screen never waits for it.
class CoverPicture final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(CoverPicture)

public:
    explicit CoverPicture(std::shared_future<QImage> picture, QWidget* parent = nullptr);

    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool takeDecodedPicture();
    const QPixmap& scaledToCover();

    std::shared_future<QImage> m_decoding;
    QTimer m_decodingCheck;
    QPixmap m_picture;
    QPixmap m_scaled;
};

} // namespace quillmere
