/*
 * Loads pictures from the compiled-in Qt resources. Every path goes through resourcePath, which
 * registers the resources once before first use. svgPixmap draws and optionally tints an SVG at
 * double density, and decodeAssetPicture decodes a raster picture on another thread.
 */
#include "components/common/asset_images.h"

#include <QPainter>
#include <QSvgRenderer>

// The assets live in a static library: their registration must be referenced to be linked in.
static void registerAssets() {
    // The static local's initialiser runs only once, and C++ makes its first run safe to reach
    // from several threads.
    static const bool registered = [] {
        Q_INIT_RESOURCE(assets);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace quillmere {

namespace {
constexpr qreal highestPixelRatio = 2.0;

QString resourcePath(const QString& name) {
    registerAssets();
    return QStringLiteral(":/assets/") + name;
}
} // namespace

QPixmap svgPixmap(const QString& name, QSize size, std::optional<QColor> colour) {
    QSvgRenderer renderer(resourcePath(name));
    // A 20×20 request gives a 40×40 pixmap with a device pixel ratio of 2, so painting still uses
    // 20×20 coordinates.
    QPixmap pixmap(size * highestPixelRatio);
    pixmap.setDevicePixelRatio(highestPixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    if (colour) {
        // SourceIn keeps the alpha of the drawing and replaces its colour, so even anti-aliased
        // edges take `colour`.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), *colour);
    }
    return pixmap;
}

std::shared_future<QImage> decodeAssetPicture(const QString& name) {
    // The path is resolved on the calling thread. The future is shared, so more than one waiter
    // can read the same decoded image.
    return std::async(std::launch::async, [path = resourcePath(name)] { return QImage(path); }).share();
}

} // namespace quillmere
