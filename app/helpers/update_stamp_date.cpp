/*
 * Formats an update stamp's date in fixed US English, whatever the system language.
 */
#include "helpers/update_stamp_date.h"

#include <QLocale>

namespace quillmere {

QString updateStampDate(QDate date) {
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(date, QStringLiteral("ddd, MMM d, yyyy"));
}

} // namespace quillmere
