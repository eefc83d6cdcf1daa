/*
 * Builds the application's fonts and its light palette from the colour constants of the theme
 * header.
 */
#include "main/theme.h"

#include <QApplication>

namespace quillmere::theme {

QFont font(int points, QFont::Weight weight) {
    // Family and the other attributes come from the application font; only size and weight change.
    QFont result = QApplication::font();
    // The value is set as a pixel size, which Qt measures in device-independent pixels, so
    // font(12) is 12 such pixels high at any display scaling.
    result.setPixelSize(points);
    result.setWeight(weight);
    return result;
}

QPalette lightPalette() {
    // Starts from a default palette, so every role not set below keeps its default colour.
    QPalette palette;
    const QColor textColour(0xFF1C1B1F);
    palette.setColor(QPalette::Window, QColor::fromRgba(white));
    palette.setColor(QPalette::Base, QColor::fromRgba(white));
    palette.setColor(QPalette::AlternateBase, QColor(0xFFF5F0EE));
    palette.setColor(QPalette::WindowText, textColour);
    palette.setColor(QPalette::Text, textColour);
    palette.setColor(QPalette::ButtonText, textColour);
    palette.setColor(QPalette::Button, QColor(0xFFF5F0EE));
    palette.setColor(QPalette::PlaceholderText, QColor(0xFF75706E));
    palette.setColor(QPalette::Highlight, QColor::fromRgba(primaryBrown));
    palette.setColor(QPalette::HighlightedText, QColor::fromRgba(white));
    palette.setColor(QPalette::Link, QColor::fromRgba(brown));
    palette.setColor(QPalette::ToolTipBase, QColor::fromRgba(brown));
    palette.setColor(QPalette::ToolTipText, QColor::fromRgba(white));
    return palette;
}

} // namespace quillmere::theme
