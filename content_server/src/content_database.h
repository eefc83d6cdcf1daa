#pragma once

#include "sqlite_connection.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <quillmere/content_server.h>
#include <string>
#include <type_traits>
#include <utility>

namespace quillmere::content {

// The one SQLite connection of a server, guarded by a mutex: every piece of work runs inside a transaction
// while holding it. File databases use write-ahead logging so the command-line tool can share them with a
// running server.
class ContentDatabase {
public:
    ContentDatabase(const std::filesystem::path& file, StoreAccess access);

    // Work that only reads; sees one consistent snapshot.
    template <typename Work>
    auto read(Work&& work) {
        return inTransaction("BEGIN", std::forward<Work>(work));
    }

    // Work that writes; all of it or nothing is stored.
    template <typename Work>
    auto write(Work&& work) {
        return inTransaction("BEGIN IMMEDIATE", std::forward<Work>(work));
    }

private:
    template <typename Work>
    auto inTransaction(const std::string& begin, Work&& work) {
        const std::lock_guard lock(m_mutex);
        m_connection->cached(begin).run();
        try {
            if constexpr (std::is_void_v<decltype(work(*m_connection))>) {
                work(*m_connection);
                finish("COMMIT");
            } else {
                auto result = work(*m_connection);
                finish("COMMIT");
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

    void finish(const std::string& statement);
    // Never throws: it runs while another failure is on its way out.
    void rollback() noexcept;
    void migrate();
    // From schema version 1: documents' timestamps were written with six fractional digits.
    void rewriteTimestamps();

    std::mutex m_mutex;
    std::unique_ptr<SqliteConnection> m_connection;
};

} // namespace quillmere::content
