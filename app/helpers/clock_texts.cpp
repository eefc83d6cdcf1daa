/*
 * Formats one local date-time into the welcome panel's weekday, date, time and AM/PM texts.
 */
#include "helpers/clock_texts.h"

#include <QLocale>

namespace quillmere {

ClockTexts ClockTexts::at(const QDateTime& localTime) {
    const QLocale usEnglish(QLocale::English, QLocale::UnitedStates);
    const QTime time = localTime.time();
    // Midnight and noon are 12 on the 12-hour clock.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    // 00:05 gives "12:05" with AM, and 13:07 gives "01:07" with PM, since AM is chosen only for
    // hours below 12.
    return {usEnglish.toString(localTime, QStringLiteral("dddd, ")),
            usEnglish.toString(localTime, QStringLiteral("MMMM dd yyyy")),
            QStringLiteral("%1:%2")
                .arg(hour, 2, 10, QLatin1Char('0'))
                .arg(time.minute(), 2, 10, QLatin1Char('0')),
            time.hour() < 12 ? usEnglish.amText() : usEnglish.pmText()};
}

} // namespace quillmere
