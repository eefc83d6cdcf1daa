#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace quillmere {

// The numbers of a version text made only of decimal digits separated by single dots ("1.2.15" gives
// 1, 2, 15); nothing for any other text ("Unknown", "", "1..2", "v1.2", "1.2.3-beta").
std::optional<QList<quint64>> versionNumbers(const QString& text);

// Whether `installed` is older than `published`: the dot-separated numbers compared one by one as numbers,
// a missing number counting as 0 (1.2.15 < 1.3.0, 1.2.15 > 1.2.9, 1.2 == 1.2.0). Nothing when either text
// is not a version.
std::optional<bool> isOlderVersion(const QString& installed, const QString& published);

} // namespace quillmere
