#include "main/window_placement.h"

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

// Nearest whole number, halves away from zero; the result stays a real number.
double roundHalfAway(double value) {
    return std::round(value);
}

} // namespace

WindowPlacement WindowPlacement::forVisibleFrame(const QRectF& visibleFrame) {
    const double width = std::max(roundHalfAway(visibleFrame.width() / 2), 1200.0);
    const double height = std::max(roundHalfAway(visibleFrame.height() / 2), 700.0);
    const double left = visibleFrame.left() + roundHalfAway((visibleFrame.width() - width) / 2);
    const double top = visibleFrame.top() + roundHalfAway((visibleFrame.height() - height) / 3);
    return {QRectF(left, top, width, height), QSizeF(width, height), QSizeF(1.5 * width, 1.5 * height)};
}

} // namespace quillmere
