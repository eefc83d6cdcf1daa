#include "content_database.h"

namespace quillmere::content {

namespace {

constexpr std::int64_t schemaVersion = 1;

// `value` has no declared type on purpose: without column affinity SQLite keeps every value as bound, so
// the text "10" stays text and integers compare with doubles by number.
constexpr const char* schema = R"sql(
CREATE TABLE documents (
    collection TEXT NOT NULL,
    id TEXT NOT NULL,
    fields TEXT NOT NULL,
    create_time INTEGER NOT NULL,
    update_time INTEGER NOT NULL,
    PRIMARY KEY (collection, id)
) WITHOUT ROWID;

CREATE TABLE field_index (
    collection TEXT NOT NULL,
    id TEXT NOT NULL,
    path TEXT NOT NULL,
    kind INTEGER NOT NULL,
    value,
    PRIMARY KEY (collection, id, path)
) WITHOUT ROWID;
CREATE INDEX field_index_by_value ON field_index (collection, path, kind, value, id);

CREATE TABLE accounts (
    local_id TEXT PRIMARY KEY,
    email TEXT NOT NULL UNIQUE,
    display_name TEXT NOT NULL,
    password_hash TEXT NOT NULL,
    disabled INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    password_updated_at INTEGER NOT NULL,
    last_login_at INTEGER
);

CREATE TABLE tokens (
    token_hash BLOB PRIMARY KEY,
    kind TEXT NOT NULL CHECK (kind IN ('id', 'refresh')),
    local_id TEXT NOT NULL REFERENCES accounts (local_id) ON DELETE CASCADE,
    expires_at INTEGER
) WITHOUT ROWID;
CREATE INDEX tokens_by_account ON tokens (local_id);

CREATE TABLE outbox (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    request_type TEXT NOT NULL,
    email TEXT NOT NULL,
    created_at INTEGER NOT NULL
);

PRAGMA user_version = 1;
)sql";

} // namespace

ContentDatabase::ContentDatabase(const std::filesystem::path& file)
    : m_connection(file.string()) {
    m_connection.execute("PRAGMA foreign_keys = ON");
    if (file != ":memory:") {
        m_connection.execute("PRAGMA journal_mode = WAL");
        m_connection.execute("PRAGMA synchronous = NORMAL");
    }
    migrate();
}

void ContentDatabase::finish(const std::string& statement) {
    m_connection.resetCachedStatements();
    m_connection.cached(statement).run();
}

void ContentDatabase::rollback() noexcept {
    try {
        m_connection.resetCachedStatements();
        if (m_connection.inTransaction())
            m_connection.execute("ROLLBACK");
    } catch (const SqliteError&) {
        // SQLite has already ended the transaction itself; there is nothing left to undo.
    }
}

void ContentDatabase::migrate() {
    const std::lock_guard lock(m_mutex);
    m_connection.execute("BEGIN IMMEDIATE");
    try {
        const auto version = m_connection.singleInteger("PRAGMA user_version");
        if (version > schemaVersion)
            throw SqliteError("the database was written by a newer version of the content server");
        if (version == 0)
            m_connection.execute(schema);
        m_connection.execute("COMMIT");
    } catch (...) {
        rollback();
        throw;
    }
}

} // namespace quillmere::content
