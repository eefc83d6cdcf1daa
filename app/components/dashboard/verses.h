#pragma once

#include <QString>
#include <array>
#include <cstddef>

namespace quillmere {

inline constexpr std::size_t verseCount = 25;

// The welcome panel's verses, each "verse text (Reference)", in their fixed order.
const std::array<QString, verseCount>& verses();

// The first entry of a uniformly random permutation of the verses. The fixed list itself is never
// reordered, so no state is shared between panels.
QString getRandomVerse();

} // namespace quillmere
