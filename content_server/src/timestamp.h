#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere::content {

// Points in time are microseconds since the Unix epoch (UTC), the precision the content store keeps.
using Microseconds = std::int64_t;

Microseconds currentTimeMicros();

// RFC 3339 with any offset and up to nine fractional digits (digits past the sixth are dropped). Years
// 0001 to 9999 only, as the content store accepts. Empty when the text is not such a timestamp.
std::optional<Microseconds> parseRfc3339(std::string_view text);

// UTC with the fewest of 0, 3 or 6 fractional digits that are exact, as the content store answers:
// 2026-12-14T09:30:00Z, 2026-12-14T09:30:00.250Z, 2026-12-14T09:30:00.000001Z
std::string formatRfc3339(Microseconds time);

} // namespace quillmere::content
