#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <future>
#include <optional>

namespace quillmere {

// The application's compiled-in pictures (assets/assets.qrc), by their file name there, e.g.
// "icons/book.svg" or "app-background.jpg".

// An SVG drawing at `size` device-independent pixels, sharp on screens of up to twice the usual density.
// The icons are one-colour line drawings; with `colour` every painted pixel takes that colour.
QPixmap svgPixmap(const QString& name, QSize size, std::optional<QColor> colour = std::nullopt);

// A raster picture as stored, decoded on a worker thread so that the screen can go on building meanwhile.
std::shared_future<QImage> decodeAssetPicture(const QString& name);

} // namespace quillmere
