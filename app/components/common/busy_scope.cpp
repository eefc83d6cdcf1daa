/*
 * A BusyLock flag is raised by constructing a BusyScope and lowered when that scope is destroyed.
 * tryAcquire hands out a scope only while the flag is down.
 */
#include "components/common/busy_scope.h"

namespace quillmere {

BusyLock::BusyLock(QObject* parent)
    : QObject(parent) {}

std::optional<BusyScope> BusyLock::tryAcquire() {
    if (m_busy)
        return std::nullopt;
    return std::optional<BusyScope>(std::in_place, *this);
}

void BusyLock::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

BusyScope::BusyScope(BusyLock& lock)
    : m_lock(&lock) {
    lock.setBusy(true);
}

// A moved-from scope holds null, so only the last owner lowers the flag.
BusyScope::BusyScope(BusyScope&& other) noexcept
    : m_lock(std::exchange(other.m_lock, nullptr)) {}

BusyScope::~BusyScope() {
    if (m_lock)
        m_lock->setBusy(false);
}

} // namespace quillmere
