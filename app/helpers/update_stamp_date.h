#pragma once

#include <QDate>
#include <QString>

namespace quillmere {

// The date text of an update stamp (lastUpdatedAt): the en-US "yMMMEd" form, e.g. "Mon, Dec 14, 2026".
// A display text only; nothing parses or sorts it.
QString updateStampDate(QDate date);

} // namespace quillmere
