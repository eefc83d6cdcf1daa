/*
 * Parses dot-separated version texts into numbers and compares two of them number by number.
 */
#include "helpers/version_number.h"

#include <algorithm>

namespace quillmere {

std::optional<QList<quint64>> versionNumbers(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    QList<quint64> numbers;
    // Splitting keeps empty parts, so "1..2", ".1" and "1." each yield an empty part and fail.
    for (const QStringView part : QStringView(text).split(QLatin1Char('.'))) {
        // Checking for digits first means signs and spaces never reach the conversion.
        const bool onlyDigits = !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar character) {
            return character >= QLatin1Char('0') && character <= QLatin1Char('9');
        });
        if (!onlyDigits)
            return std::nullopt;
        bool fits = false;
        // The conversion fails when the digits exceed the largest quint64.
        const quint64 number = part.toULongLong(&fits);
        if (!fits)
            return std::nullopt;
        numbers.append(number);
    }
    return numbers;
}

std::optional<bool> isOlderVersion(const QString& installed, const QString& published) {
    const auto installedNumbers = versionNumbers(installed);
    const auto publishedNumbers = versionNumbers(published);
    if (!installedNumbers || !publishedNumbers)
        return std::nullopt;
    const qsizetype length = std::max(installedNumbers->size(), publishedNumbers->size());
    for (qsizetype index = 0; index < length; ++index) {
        // value() gives 0 past the end, so "1.2" against "1.2.0" compares 0 with 0 at index 2 and
        // ends with false.
        const quint64 mine = installedNumbers->value(index, 0);
        const quint64 theirs = publishedNumbers->value(index, 0);
        if (mine != theirs)
            return mine < theirs;
    }
    return false;
}

} // namespace quillmere
