#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

namespace quillmere::theme {

// The application's colour: drawer, filled buttons, titles.
inline constexpr QRgb brown = 0xFF3E1B14;
// The primary colour of the light theme (focus frames, selections): the toolkit's brown swatch.
inline constexpr QRgb primaryBrown = 0xFF795548;
inline constexpr QRgb errorRed = 0xFFFF0000;
inline constexpr QRgb white = 0xFFFFFFFF;
// Guidance paragraphs under form headings.
inline constexpr QRgb mutedText = 0x8D0D0D1D;
inline constexpr QRgb fieldOutline = 0xFF8A8A8A;
inline constexpr QRgb secondaryText = 0xFF6F6461;

// Sizes in this application are given in layout points, which are device-independent pixels: the same unit
// as every widget geometry. A text of 12 points is therefore 12 device-independent pixels high, so that
// text keeps its proportion to the boxes around it on every screen.
QFont font(int points, QFont::Weight weight = QFont::Normal);

// The light theme of the whole application.
QPalette lightPalette();

} // namespace quillmere::theme
