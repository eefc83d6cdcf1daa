#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace quillmere {

// Colours are 32-bit ARGB values, the same as QRgb (QColor::rgba(), QColor::fromRgba()).

// A curriculum's colour as stored: "#" and the 32-bit ARGB value in lower-case hexadecimal without leading
// zeros (0xFF3E1B14 -> "#ff3e1b14", 0x00AB1234 -> "#ab1234").
QString colorText(std::uint32_t argb);

// Reads a colour text back. A text of 6 or 7 characters gets an opaque alpha ("ff") in front; the first "#"
// is dropped; the rest is read as hexadecimal and its low 32 bits are the ARGB value. So "#3e1b14",
// "3e1b14", "#ff3e1b14" and "ff3e1b14" all give 0xFF3E1B14.
// Throws std::invalid_argument when the text is absent, empty or not hexadecimal.
std::uint32_t toColor(const std::optional<QString>& text);

} // namespace quillmere
