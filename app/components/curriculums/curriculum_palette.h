#pragma once

#include <QColor>
#include <array>

namespace quillmere {

// The ten colours a curriculum can take, in the order the colour dialog shows them. The first is the
// application's brown and the colour of a new curriculum.
inline constexpr std::array<QRgb, 10> curriculumPalette{0xFF3E1B14, 0xFFEDC14E, 0xFF774A5D, 0xFF4F7A55,
                                                        0xFFAD2C31, 0xFF6E9DD0, 0xFFCDA8B8, 0xFF97BE7A,
                                                        0xFFE39345, 0xFFFDFAF4};

} // namespace quillmere
