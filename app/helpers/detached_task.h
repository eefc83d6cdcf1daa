#pragma once

#include <QLoggingCategory>
#include <QString>
#include <exception>
#include <qcoro/qcorotask.h>
#include <utility>

namespace quillmere {

// Starts `task` without awaiting it. A failure is written to the diagnostic output under `category` and
// otherwise dropped, so a started-and-forgotten step can never take the application down.
template <typename T>
void startDetached(QCoro::Task<T>&& task, const QLoggingCategory& category, QString what) {
    [](QCoro::Task<T> running, const QLoggingCategory& log, QString description) -> QCoro::Task<void> {
        try {
            co_await std::move(running);
        } catch (const std::exception& error) {
            qCWarning(log).noquote() << description << "failed:" << error.what();
        } catch (...) {
            qCWarning(log).noquote() << description << "failed";
        }
    }(std::move(task), category, std::move(what));
}

} // namespace quillmere
