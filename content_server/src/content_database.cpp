#include "content_database.h"

#include "json_text.h"
#include "typed_value.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillmere::content {

namespace {

// 2: timestamps in documents are written with the fewest exact fractional digits.
// 3: counts of documents per collection and per indexed value, kept by triggers.
constexpr std::int64_t schemaVersion = 3;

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

PRAGMA user_version = 2;
)sql";

// Counting a collection, or its documents whose field equals a value, reads one row here however many
// documents match. Triggers keep the counts in the transaction that changes the documents or their index.
// Arrays and maps have no indexed value, so they are not counted by value.
constexpr const char* countTables = R"sql(
CREATE TABLE collection_counts (
    collection TEXT PRIMARY KEY,
    count INTEGER NOT NULL
) WITHOUT ROWID;

CREATE TABLE value_counts (
    collection TEXT NOT NULL,
    path TEXT NOT NULL,
    kind INTEGER NOT NULL,
    value NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (collection, path, kind, value)
) WITHOUT ROWID;

CREATE TRIGGER count_document AFTER INSERT ON documents BEGIN
    INSERT INTO collection_counts (collection, count) VALUES (NEW.collection, 1)
        ON CONFLICT (collection) DO UPDATE SET count = count + 1;
END;

CREATE TRIGGER uncount_document AFTER DELETE ON documents BEGIN
    UPDATE collection_counts SET count = count - 1 WHERE collection = OLD.collection;
    DELETE FROM collection_counts WHERE collection = OLD.collection AND count = 0;
END;

CREATE TRIGGER count_value AFTER INSERT ON field_index WHEN NEW.value IS NOT NULL BEGIN
    INSERT INTO value_counts (collection, path, kind, value, count)
        VALUES (NEW.collection, NEW.path, NEW.kind, NEW.value, 1)
        ON CONFLICT (collection, path, kind, value) DO UPDATE SET count = count + 1;
END;

CREATE TRIGGER uncount_value AFTER DELETE ON field_index WHEN OLD.value IS NOT NULL BEGIN
    UPDATE value_counts SET count = count - 1
        WHERE collection = OLD.collection AND path = OLD.path AND kind = OLD.kind AND value = OLD.value;
    DELETE FROM value_counts
        WHERE collection = OLD.collection AND path = OLD.path AND kind = OLD.kind AND value = OLD.value
            AND count = 0;
END;

INSERT INTO collection_counts (collection, count)
    SELECT collection, count(*) FROM documents GROUP BY collection;
INSERT INTO value_counts (collection, path, kind, value, count)
    SELECT collection, path, kind, value, count(*) FROM field_index WHERE value IS NOT NULL
        GROUP BY collection, path, kind, value;

PRAGMA user_version = 3;
)sql";

bool isInMemory(const std::filesystem::path& file) {
    return file == ":memory:";
}

// The store holds password and token hashes: its folders and file are its owner's alone. SQLite gives the
// -wal and -shm files the mode of the database file.
void createPrivately(const std::filesystem::path& file) {
    const auto folder = std::filesystem::absolute(file).parent_path();
    std::vector<std::filesystem::path> missing;
    for (auto level = folder; !std::filesystem::exists(level); level = level.parent_path())
        missing.push_back(level);
    for (auto level = missing.rbegin(); level != missing.rend(); ++level)
        if (::mkdir(level->c_str(), 0700) != 0 && errno != EEXIST)
            throw std::runtime_error("Cannot create the folder " + level->string() + ": " +
                                     std::strerror(errno));
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0 && errno != EEXIST)
        throw std::runtime_error("Cannot create " + file.string() + ": " + std::strerror(errno));
    if (descriptor >= 0)
        ::close(descriptor);
}

SqliteConnection::Mode connectionMode(StoreAccess access) {
    return access == StoreAccess::ReadOnly ? SqliteConnection::Mode::ReadOnly
                                           : SqliteConnection::Mode::ReadWrite;
}

// Refuses a file that is damaged or holds something else than a content store. SQLite's own failures come
// out as SqliteError.
void checkStore(SqliteConnection& connection, const std::filesystem::path& file, StoreAccess access) {
    const std::string check = connection.singleText("PRAGMA quick_check");
    if (check != "ok")
        throw std::runtime_error("the content store " + file.string() + " is damaged: " + check);
    const bool isEmpty = connection.singleInteger("SELECT count(*) FROM sqlite_master") == 0;
    const auto version = connection.singleInteger("PRAGMA user_version");
    // An empty file becomes a store only where a store may be created; anything else is not ours.
    if (version == 0 && !(isEmpty && access == StoreAccess::CreateIfMissing))
        throw std::runtime_error(file.string() + " is not a content store");
}

std::runtime_error storeError(const std::filesystem::path& file, const SqliteError& error) {
    if (error.code() == SQLITE_NOTADB)
        return std::runtime_error(file.string() + " is not a content store (" + error.what() + ")");
    return std::runtime_error("the content store " + file.string() + " is damaged: " + error.what());
}

std::unique_ptr<SqliteConnection> openStore(const std::filesystem::path& file, StoreAccess access) {
    if (!std::filesystem::exists(file)) {
        if (access != StoreAccess::CreateIfMissing)
            throw std::runtime_error("No content store at " + file.string());
        createPrivately(file);
    }
    try {
        auto connection = std::make_unique<SqliteConnection>(file.string(), connectionMode(access));
        checkStore(*connection, file, access);
        return connection;
    } catch (const SqliteError& error) {
        // Reading a store in write-ahead mode needs its -shm file, which a user who may only read the
        // folder cannot create. Without a -wal file there are no changes beside the main file, so reading
        // it alone is reading the whole store.
        const bool cannotShare = error.code() == SQLITE_READONLY || error.code() == SQLITE_CANTOPEN;
        if (access != StoreAccess::ReadOnly || !cannotShare ||
            std::filesystem::exists(file.string() + "-wal"))
            throw storeError(file, error);
    }
    try {
        auto connection =
            std::make_unique<SqliteConnection>(file.string(), SqliteConnection::Mode::ReadOnlyImmutable);
        checkStore(*connection, file, access);
        return connection;
    } catch (const SqliteError& error) {
        throw storeError(file, error);
    }
}

} // namespace

ContentDatabase::ContentDatabase(const std::filesystem::path& file, StoreAccess access)
    : m_connection(isInMemory(file) ? std::make_unique<SqliteConnection>(file.string())
                                    : openStore(file, access)) {
    if (access == StoreAccess::ReadOnly && !isInMemory(file))
        return;
    m_connection->execute("PRAGMA foreign_keys = ON");
    if (!isInMemory(file)) {
        m_connection->execute("PRAGMA journal_mode = WAL");
        m_connection->execute("PRAGMA synchronous = NORMAL");
    }
    migrate();
}

void ContentDatabase::finish(const std::string& statement) {
    m_connection->resetCachedStatements();
    m_connection->cached(statement).run();
}

void ContentDatabase::rollback() noexcept {
    try {
        m_connection->resetCachedStatements();
        if (m_connection->inTransaction())
            m_connection->execute("ROLLBACK");
    } catch (const SqliteError&) {
        // SQLite has already ended the transaction itself; there is nothing left to undo.
    }
}

void ContentDatabase::rewriteTimestamps() {
    struct Rewritten {
        std::string collection;
        std::string id;
        std::string fields;
    };
    std::vector<Rewritten> changed;
    {
        const auto rows = m_connection->prepare("SELECT collection, id, fields FROM documents");
        while (rows->step()) {
            const std::string stored = rows->textColumn(2);
            // Making the fields canonical again writes their timestamps as they are now answered.
            std::string canonical = canonicalFields(parseJsonText(stored)).dump();
            if (canonical != stored)
                changed.push_back({rows->textColumn(0), rows->textColumn(1), std::move(canonical)});
        }
    }
    const auto update =
        m_connection->prepare("UPDATE documents SET fields = ? WHERE collection = ? AND id = ?");
    for (const auto& document : changed) {
        update->reset();
        update->bindAll({document.fields, document.collection, document.id});
        update->run();
    }
    m_connection->execute("PRAGMA user_version = 2");
}

void ContentDatabase::migrate() {
    const std::lock_guard lock(m_mutex);
    m_connection->execute("BEGIN IMMEDIATE");
    try {
        const auto version = m_connection->singleInteger("PRAGMA user_version");
        if (version > schemaVersion)
            throw SqliteError("the database was written by a newer version of the content server");
        if (version == 0)
            m_connection->execute(schema);
        if (version == 1)
            rewriteTimestamps();
        // A new store gets its counts the way an existing one does: counted from what it holds.
        if (version < 3)
            m_connection->execute(countTables);
        m_connection->execute("COMMIT");
    } catch (...) {
        rollback();
        throw;
    }
}

} // namespace quillmere::content
