#pragma once

#include <QString>
#include <chrono>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace quillmere {

// A link check that has no answer by then counts as failed.
inline constexpr std::chrono::milliseconds linkCheckTimeLimit{15000};

// Sends a GET to `link` and tells whether the final answer has status 200. Redirects are followed as the
// HTTP client does by default. The transfer is stopped as soon as the status is known, so a large file costs
// no more than a small page. Never throws: a text that is not an http(s) address, a failed connection and a
// check that runs out of time all give false.
QCoro::Task<bool> checkLink(QNetworkAccessManager& network, QString link,
                            std::chrono::milliseconds timeLimit = linkCheckTimeLimit);

} // namespace quillmere
