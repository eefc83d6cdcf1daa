#include "components/curriculums/tinted_background.h"

#include <QPainter>

namespace quillmere {

namespace {
// Room for a few dozen card-sized pictures at twice the usual density; cards on screen are far fewer.
constexpr qsizetype cacheBytes = 64 * 1024 * 1024;
} // namespace

TintedBackground::TintedBackground(std::shared_future<QImage> picture)
    : m_decoding(std::move(picture))
    , m_tinted(cacheBytes) {}

void TintedBackground::paint(QPainter& painter, const QRect& target, QRgb colour) {
    if (target.isEmpty())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (QSizeF(target.size()) * ratio).toSize();
    if (const QPixmap* picture = tinted(colour, pixels))
        painter.drawPixmap(target, *picture);
    else
        painter.fillRect(target, QColor::fromRgba(colour));
}

const QImage& TintedBackground::covering(QSize pixels) {
    if (m_covering.size() == pixels)
        return m_covering;
    if (m_picture.isNull() && m_decoding.valid()) {
        // Kept as decoded, once: the finished decoding is let go.
        m_picture = m_decoding.get();
        m_decoding = {};
    }
    if (m_picture.isNull()) {
        m_covering = QImage();
        return m_covering;
    }
    const QImage scaled = m_picture.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Top centre: what overflows is cut off evenly left and right, and at the bottom.
    m_covering = scaled.copy((scaled.width() - pixels.width()) / 2, 0, pixels.width(), pixels.height())
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return m_covering;
}

QPixmap* TintedBackground::tinted(QRgb colour, QSize pixels) {
    const Key key{colour, pixels};
    if (QPixmap* cached = m_tinted.object(key))
        return cached;
    QImage picture = covering(pixels);
    if (picture.isNull())
        return nullptr;
    {
        // Multiplying the opaque picture by the colour's channels, then by its alpha, is the modulation of
        // premultiplied colours.
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.fillRect(picture.rect(), QColor(qRed(colour), qGreen(colour), qBlue(colour)));
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(picture.rect(), QColor(0, 0, 0, qAlpha(colour)));
    }
    auto* pixmap = new QPixmap(QPixmap::fromImage(std::move(picture)));
    ++m_tintedCount;
    const qsizetype cost = qsizetype(pixels.width()) * pixels.height() * 4;
    if (!m_tinted.insert(key, pixmap, cost))
        return nullptr;
    return pixmap;
}

} // namespace quillmere
