#pragma once

#include <QRectF>
#include <QSizeF>

namespace quillmere {

// Where the window goes once its screen is known: at least 1200 × 700 or half the visible frame, centred
// horizontally with one third of the free height above it; never smaller than that first size and at
// most one and a half times it.
struct WindowPlacement {
    QRectF frame;
    QSizeF minimumSize;
    QSizeF maximumSize;

    static WindowPlacement forVisibleFrame(const QRectF& visibleFrame);
};

} // namespace quillmere
