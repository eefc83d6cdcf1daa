/*
 * Counts attempts per key in fixed windows, with all access under one mutex. record opens a window
 * or counts into it, isRefused compares the count with the limit, and forget clears a key at once.
 * Ended windows are swept at most once per window length.
 */
#include "attempt_limiter.h"

#include <iterator>

namespace quillmere::content {

AttemptLimiter::AttemptLimiter(std::size_t limit, std::chrono::milliseconds window)
    : m_limit(limit)
    , m_window(window) {}

bool AttemptLimiter::isRefused(const std::string& key, Clock::time_point now) {
    const std::lock_guard lock(m_mutex);
    dropEndedWindows(now);
    const auto found = m_windows.find(key);
    // A window that has ended no longer refuses, even before a sweep drops it. With limit 5 and a
    // 60 s window, the fifth attempt refuses the key until 60 s after the first.
    return found != m_windows.end() && now - found->second.start < m_window &&
           found->second.attempts >= m_limit;
}

void AttemptLimiter::record(const std::string& key, Clock::time_point now) {
    const std::lock_guard lock(m_mutex);
    dropEndedWindows(now);
    Window& window = m_windows[key];
    // A count of zero means operator[] just created the entry; an ended window starts over at this
    // attempt.
    if (window.attempts == 0 || now - window.start >= m_window)
        window = Window{now, 0};
    ++window.attempts;
}

void AttemptLimiter::forget(const std::string& key) {
    const std::lock_guard lock(m_mutex);
    m_windows.erase(key);
}

void AttemptLimiter::dropEndedWindows(Clock::time_point now) {
    // The full-table sweep runs at most once per window length, so busy callers do not scan every
    // key on each call.
    if (now - m_lastSweep < m_window)
        return;
    m_lastSweep = now;
    for (auto window = m_windows.begin(); window != m_windows.end();)
        window = now - window->second.start >= m_window ? m_windows.erase(window) : std::next(window);
}

} // namespace quillmere::content
