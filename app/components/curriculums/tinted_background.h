#pragma once

#include <QCache>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <future>

class QPainter;

namespace quillmere {

// A picture scaled to cover a card, aligned top centre, and multiplied by a colour (every channel, alpha
// included, as a modulating colour filter does). The scaled picture is kept per size and the tinted one
// per colour and size, so painting a thousand cards of a few colours scales and tints a few times only.
class TintedBackground final {
public:
    explicit TintedBackground(std::shared_future<QImage> picture);
    TintedBackground(const TintedBackground&) = delete;
    TintedBackground& operator=(const TintedBackground&) = delete;

    // Fills `target` with the picture tinted in `colour`, at the painter's pixel density.
    void paint(QPainter& painter, const QRect& target, QRgb colour);

    // How many tinted pictures were made so far (each is made once and then reused).
    int tintedCount() const { return m_tintedCount; }

private:
    struct Key {
        QRgb colour;
        QSize pixels;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& key, size_t seed = 0) {
            return qHashMulti(seed, key.colour, key.pixels.width(), key.pixels.height());
        }
    };

    const QImage& covering(QSize pixels);
    QPixmap* tinted(QRgb colour, QSize pixels);

    std::shared_future<QImage> m_decoding;
    QImage m_picture;
    QImage m_covering;
    // Bounded in bytes: stored colours need not come from the palette, and a list may hold many.
    QCache<Key, QPixmap> m_tinted;
    int m_tintedCount = 0;
};

} // namespace quillmere
