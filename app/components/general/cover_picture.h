#pragma once

#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <future>

namespace quillmere {

// A picture scaled to cover the whole widget, keeping its proportions; what overflows is cut off evenly
// on both sides. The widget is first drawn in its background colour; only then does the picture start
// decoding, and it is drawn as soon as it is ready. A window's first frame neither waits for the picture
// nor shares the processor with its decoding.
class CoverPicture final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(CoverPicture)

public:
    // Starts decoding the picture, off the calling thread.
    using Decoder = std::function<std::shared_future<QImage>()>;

    explicit CoverPicture(Decoder decode, QWidget* parent = nullptr);

    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool takeDecodedPicture();
    const QPixmap& scaledToCover();

    Decoder m_decode;
    std::shared_future<QImage> m_decoding;
    QTimer m_decodingCheck;
    QPixmap m_picture;
    QPixmap m_scaled;
};

} // namespace quillmere
