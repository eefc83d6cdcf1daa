/*
 * Wraps the SQLite C API. A connection owns its handle and a cache of prepared statements keyed by
 * their SQL text. Statements bind SqlValue alternatives by 1-based position, step through rows and
 * read columns. Every failing call becomes SqliteError, carrying SQLite's message and the primary
 * result code. Connections are opened without SQLite's own mutex, so each one must be used by one
 * thread at a time. Statements borrow their connection's handle; the destructor finalizes the
 * cached ones before it closes that handle.
 */
#include "sqlite_connection.h"

#include <cctype>

namespace quillmere::content {

namespace {

[[noreturn]] void fail(sqlite3* database, const std::string& during) {
    // Extended codes are enabled in the constructor, so the low byte is kept to give the primary
    // code. For example, SQLITE_BUSY_SNAPSHOT (517) becomes SQLITE_BUSY (5).
    throw SqliteError(during + ": " + sqlite3_errmsg(database), sqlite3_errcode(database) & 0xff);
}

// file:PATH?immutable=1, the path percent-encoded.
std::string immutableUri(const std::string& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        // Every other byte, including each byte of a multibyte UTF-8 character, is written as %XX.
        // For example, a space becomes %20 and '?' becomes %3F, so a '?' can never open the query
        // part early.
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            uri += c;
        else
            uri += {'%', hex[byte >> 4], hex[byte & 0xf]};
    }
    // immutable=1 tells SQLite the file will not change, so it reads without taking locks or
    // watching for other writers.
    return uri + "?immutable=1";
}

int openFlags(SqliteConnection::Mode mode) {
    switch (mode) {
    case SqliteConnection::Mode::ReadWriteCreate:
        return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    case SqliteConnection::Mode::ReadWrite:
        return SQLITE_OPEN_READWRITE;
    case SqliteConnection::Mode::ReadOnly:
        return SQLITE_OPEN_READONLY;
    case SqliteConnection::Mode::ReadOnlyImmutable:
        // SQLITE_OPEN_URI makes SQLite accept the file: name built by immutableUri.
        return SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    }
    // Reached only for a value outside the enumerators.
    return SQLITE_OPEN_READONLY;
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* database, std::string_view sql)
    : m_database(database) {
    // The length is passed, so sql need not end in a NUL. Only the first statement in the text is
    // prepared.
    if (sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr) !=
        SQLITE_OK)
        fail(database, "preparing a statement");
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

SqliteStatement& SqliteStatement::bind(int index, const SqlValue& value) {
    const int result = std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>)
                return sqlite3_bind_null(m_statement, index);
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return sqlite3_bind_int64(m_statement, index, v);
            else if constexpr (std::is_same_v<T, double>)
                return sqlite3_bind_double(m_statement, index, v);
            else if constexpr (std::is_same_v<T, std::string>)
                return sqlite3_bind_text64(m_statement, index, v.data(), v.size(), SQLITE_TRANSIENT,
                                           SQLITE_UTF8);
            else
                return sqlite3_bind_blob64(m_statement, index, v.bytes.data(), v.bytes.size(),
                                           SQLITE_TRANSIENT);
        },
        value);
    if (result != SQLITE_OK)
        fail(m_database, "binding a parameter");
    return *this;
}

SqliteStatement& SqliteStatement::bindAll(const std::vector<SqlValue>& values) {
    // SQLite numbers parameters from 1, so values[0] binds to the first ?.
    for (std::size_t i = 0; i < values.size(); ++i)
        bind(static_cast<int>(i + 1), values[i]);
    return *this;
}

bool SqliteStatement::step() {
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    fail(m_database, "running a statement");
}

void SqliteStatement::run() {
    // Runs the statement to completion and discards any rows, for statements whose results are not
    // read.
    while (step()) {
    }
}

void SqliteStatement::reset() {
    sqlite3_reset(m_statement);
    // Reset alone keeps the old bindings. Clearing them makes a parameter left unbound read as
    // NULL instead of the previous call's value.
    sqlite3_clear_bindings(m_statement);
}

std::int64_t SqliteStatement::integerColumn(int index) const {
    return sqlite3_column_int64(m_statement, index);
}

std::string SqliteStatement::textColumn(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
    // A NULL column gives a null pointer and becomes an empty string, so NULL and "" read the same
    // here. The byte count is taken after the text, so it matches the converted text.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, index)))
                : std::string();
}

SqlBlob SqliteStatement::blobColumn(int index) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, index));
    // A zero-length blob can also give a null pointer, so it and NULL both become empty.
    return {bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, index)))
                  : std::string()};
}

bool SqliteStatement::isNullColumn(int index) const {
    return sqlite3_column_type(m_statement, index) == SQLITE_NULL;
}

SqliteConnection::SqliteConnection(const std::string& location, Mode mode) {
    // NOMUTEX opens the connection in multi-thread mode, with no lock of its own.
    const int flags = openFlags(mode) | SQLITE_OPEN_NOMUTEX;
    const std::string opened = mode == Mode::ReadOnlyImmutable ? immutableUri(location) : location;
    if (const int result = sqlite3_open_v2(opened.c_str(), &m_database, flags, nullptr);
        result != SQLITE_OK) {
        // A handle can be returned even when opening fails, and it must still be closed. A null
        // handle means allocation failed.
        const std::string message = m_database ? sqlite3_errmsg(m_database) : "out of memory";
        sqlite3_close(m_database);
        throw SqliteError("opening " + location + ": " + message, result & 0xff);
    }
    // Extended codes are enabled so sqlite3_errcode reports them in full; fail masks them back to
    // the primary code.
    sqlite3_extended_result_codes(m_database, 1);
    // Another process (the command-line tool, a second server) may hold the write lock for a moment.
    sqlite3_busy_timeout(m_database, 5000);
}

SqliteConnection::~SqliteConnection() {
    // The cached statements are finalized first, because an unfinalized statement would keep
    // sqlite3_close from closing the database.
    m_cache.clear();
    sqlite3_close(m_database);
}

void SqliteConnection::execute(const char* sql) {
    char* error = nullptr;
    if (const int result = sqlite3_exec(m_database, sql, nullptr, nullptr, &error); result != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        // The message is allocated by SQLite, so it is released with sqlite3_free.
        sqlite3_free(error);
        throw SqliteError(message, result & 0xff);
    }
}

std::unique_ptr<SqliteStatement> SqliteConnection::prepare(std::string_view sql) {
    return std::make_unique<SqliteStatement>(m_database, sql);
}

SqliteStatement& SqliteConnection::cached(const std::string& sql) {
    auto found = m_cache.find(sql);
    // The exact SQL text is the key, so only identical text reuses a prepared statement.
    if (found == m_cache.end())
        found = m_cache.emplace(sql, prepare(sql)).first;
    // Every fetch resets the statement and clears its bindings. A reference handed out by an
    // earlier call with the same SQL is reset under its holder.
    found->second->reset();
    return *found->second;
}

void SqliteConnection::resetCachedStatements() {
    // Ends any unfinished reads but keeps the statements prepared.
    for (auto& [sql, statement] : m_cache)
        statement->reset();
}

std::string SqliteConnection::singleText(const char* sql) {
    auto statement = prepare(sql);
    // Only the first row's first column is read, and an empty result throws.
    if (!statement->step())
        throw SqliteError(std::string("no result from ") + sql);
    return statement->textColumn(0);
}

std::int64_t SqliteConnection::singleInteger(const char* sql) {
    auto statement = prepare(sql);
    if (!statement->step())
        throw SqliteError(std::string("no result from ") + sql);
    return statement->integerColumn(0);
}

bool SqliteConnection::inTransaction() const {
    // Autocommit is off exactly while a transaction is open, for example after BEGIN.
    return sqlite3_get_autocommit(m_database) == 0;
}

std::int64_t SqliteConnection::changes() const {
    // Counts the rows changed by the most recent INSERT, UPDATE or DELETE on this connection.
    return sqlite3_changes64(m_database);
}

} // namespace quillmere::content
