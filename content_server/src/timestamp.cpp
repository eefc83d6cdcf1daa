/*
 * Converts between RFC 3339 text and microseconds since the Unix epoch using std::chrono calendar
 * types. parseRfc3339 checks a fixed layout position by position with readDigits and isExpected,
 * validates the calendar date, folds in the fraction and the zone offset, and range-checks the UTC
 * result. formatRfc3339 splits a point into date and time of day and writes UTC with a trimmed
 * fraction, so any accepted timestamp parsed and formatted again comes out in one spelling.
 */
#include "timestamp.h"

#include <chrono>
#include <cstdio>

namespace quillmere::content {

namespace {

constexpr Microseconds microsPerSecond = 1'000'000;

// Reads exactly `width` decimal digits at `position`.
std::optional<int> readDigits(std::string_view text, std::size_t position, std::size_t width) {
    // Bounds are checked first, so a text that is too short gives empty rather than a read past
    // its end; the widths used here are at most 4, well inside int.
    if (position + width > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = position; i < position + width; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool isExpected(std::string_view text, std::size_t position, char expected) {
    // False past the end of the text, which lets callers probe optional characters without a
    // separate size check.
    return position < text.size() && text[position] == expected;
}

} // namespace

Microseconds currentTimeMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<Microseconds> parseRfc3339(std::string_view text) {
    using namespace std::chrono;
    // Every field sits at a fixed offset, so the layout must be YYYY-MM-DDTHH:MM:SS exactly: a
    // one-digit month or missing seconds fails.
    const auto year = readDigits(text, 0, 4);
    const auto month = readDigits(text, 5, 2);
    const auto day = readDigits(text, 8, 2);
    const auto hour = readDigits(text, 11, 2);
    const auto minute = readDigits(text, 14, 2);
    const auto second = readDigits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second || !isExpected(text, 4, '-') ||
        !isExpected(text, 7, '-') || !(isExpected(text, 10, 'T') || isExpected(text, 10, 't')) ||
        !isExpected(text, 13, ':') || !isExpected(text, 16, ':'))
        return std::nullopt;
    const year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                              std::chrono::day{static_cast<unsigned>(*day)}};
    // date.ok() refuses days that do not exist, such as 2026-02-30; a leap second of 60 is refused
    // too.
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;

    std::size_t position = 19;
    Microseconds fraction = 0;
    if (isExpected(text, position, '.')) {
        ++position;
        const std::size_t start = position;
        while (position < text.size() && text[position] >= '0' && text[position] <= '9')
            ++position;
        const std::size_t digits = position - start;
        if (digits == 0 || digits > 9)
            return std::nullopt;
        // Scales the 1 to 9 fractional digits to exactly six, padding with zeros or dropping the
        // rest: ".25" gives 250000 and ".123456789" gives 123456.
        for (std::size_t i = 0; i < 6; ++i)
            fraction = fraction * 10 + (i < digits ? text[start + i] - '0' : 0);
    }

    Microseconds offset = 0;
    if (isExpected(text, position, 'Z') || isExpected(text, position, 'z')) {
        ++position;
    } else if (isExpected(text, position, '+') || isExpected(text, position, '-')) {
        const bool behind = text[position] == '-';
        const auto offsetHours = readDigits(text, position + 1, 2);
        const auto offsetMinutes = readDigits(text, position + 4, 2);
        if (!offsetHours || !offsetMinutes || !isExpected(text, position + 3, ':') || *offsetHours > 23 ||
            *offsetMinutes > 59)
            return std::nullopt;
        // The offset is how far local time runs ahead of UTC: "+05:30" gives 19800000000 and
        // "-01:00" gives -3600000000. position then skips the six characters of the sign, HH,
        // colon and MM.
        offset = (*offsetHours * 3600LL + *offsetMinutes * 60LL) * microsPerSecond * (behind ? -1 : 1);
        position += 6;
    } else {
        return std::nullopt;
    }
    // Any character after the zone is refused.
    if (position != text.size())
        return std::nullopt;

    const auto days = sys_days{date}.time_since_epoch().count();
    const Microseconds local =
        ((static_cast<Microseconds>(days) * 24 + *hour) * 60 + *minute) * 60 * microsPerSecond +
        static_cast<Microseconds>(*second) * microsPerSecond + fraction;
    // Subtracting the offset gives UTC, so 10:30 at +01:00 becomes 09:30Z.
    const Microseconds utc = local - offset;
    // The year range is checked on the UTC result, so 0001-01-01T00:30:00+01:00 falls before year
    // 1 and is refused, as is any year 0000.
    const auto earliest = sys_days{year_month_day{std::chrono::year{1}, January, std::chrono::day{1}}};
    const auto pastLatest = sys_days{year_month_day{std::chrono::year{10000}, January, std::chrono::day{1}}};
    if (utc < duration_cast<microseconds>(earliest.time_since_epoch()).count() ||
        utc >= duration_cast<microseconds>(pastLatest.time_since_epoch()).count())
        return std::nullopt;
    return utc;
}

std::string formatRfc3339(Microseconds time) {
    using namespace std::chrono;
    const sys_time<microseconds> point{microseconds{time}};
    // floor rather than a plain cast keeps times before 1970 on the earlier day, so the time of
    // day given to hh_mm_ss is never negative.
    const auto day = floor<days>(point);
    const year_month_day date{day};
    const hh_mm_ss clock{point - day};
    char text[40];
    const int length =
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02lld", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                      static_cast<long long>(clock.seconds().count()));
    // The sub-second part in microseconds, 0 to 999999: 250000 is written ".250" and 1 is written
    // ".000001".
    const long long micros = clock.subseconds().count();
    std::string formatted(text, static_cast<std::size_t>(length));
    // The fewest of 0, 3 or 6 digits that are exact (nine are never needed at this precision).
    if (micros % 1000 != 0)
        std::snprintf(text, sizeof text, ".%06lld", micros);
    else if (micros != 0)
        std::snprintf(text, sizeof text, ".%03lld", micros / 1000);
    else
        text[0] = '\0';
    // By now text holds only the fraction or nothing, so the result always ends in Z.
    return formatted + text + "Z";
}

} // namespace quillmere::content
