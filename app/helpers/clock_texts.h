#pragma once

#include <QDateTime>
#include <QString>

namespace quillmere {

// The four texts of the welcome panel's date band, all formatted from one reading of the clock, in US
// English whatever the system's language.
struct ClockTexts {
    // "Saturday, " (weekday, a comma and a space).
    QString dayString;
    // "December 05 2024" (month, two-digit day, four-digit year).
    QString fullDateString;
    // "12:05" (12-hour clock, two-digit hour 01 to 12, minutes).
    QString hourMinutesString;
    // "AM" or "PM".
    QString amPMString;

    // The date line: the weekday text immediately followed by the date.
    QString dateLine() const { return dayString + fullDateString; }

    static ClockTexts at(const QDateTime& localTime);
};

} // namespace quillmere
