#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quillmere::content {

// Counts attempts per key (an address, an account) in fixed windows: once `limit` attempts fell in the
// current window, the key is refused until the window ends. Thread-safe; the server's workers share it.
class AttemptLimiter final {
public:
    using Clock = std::chrono::steady_clock;

    AttemptLimiter(std::size_t limit, std::chrono::milliseconds window);
    AttemptLimiter(const AttemptLimiter&) = delete;
    AttemptLimiter& operator=(const AttemptLimiter&) = delete;

    bool isRefused(const std::string& key, Clock::time_point now = Clock::now());
    void record(const std::string& key, Clock::time_point now = Clock::now());
    void forget(const std::string& key);

private:
    struct Window {
        Clock::time_point start;
        std::size_t attempts = 0;
    };

    // Drops the windows that have ended, so that the table holds only recent keys.
    void dropEndedWindows(Clock::time_point now);

    std::size_t m_limit;
    std::chrono::milliseconds m_window;
    std::mutex m_mutex;
    std::unordered_map<std::string, Window> m_windows;
    Clock::time_point m_lastSweep;
};

} // namespace quillmere::content
