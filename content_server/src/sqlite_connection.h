#pragma once

#include <cstdint>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace quillmere::content {

class SqliteError : public std::runtime_error {
public:
    explicit SqliteError(const std::string& message, int code = SQLITE_ERROR)
        : std::runtime_error(message)
        , m_code(code) {}

    // The primary result code (SQLITE_CORRUPT, SQLITE_NOTADB, …).
    int code() const { return m_code; }

private:
    int m_code;
};

struct SqlBlob {
    std::string bytes;
};

using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string, SqlBlob>;

// One prepared statement. Values are always bound as parameters, never spliced into the SQL text.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* database, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1.
    SqliteStatement& bind(int index, const SqlValue& value);
    SqliteStatement& bindAll(const std::vector<SqlValue>& values);
    // Advances to the next row; false when there is none.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    std::int64_t integerColumn(int index) const;
    std::string textColumn(int index) const;
    SqlBlob blobColumn(int index) const;
    bool isNullColumn(int index) const;

private:
    sqlite3* m_database;
    sqlite3_stmt* m_statement = nullptr;
};

// One connection with a cache of the statements it runs repeatedly. Not thread-safe: the owner serialises
// use.
class SqliteConnection {
public:
    // ReadOnlyImmutable reads the file alone, taking no locks and ignoring any -wal file: only for a
    // file that nothing writes meanwhile.
    enum class Mode { ReadWriteCreate, ReadWrite, ReadOnly, ReadOnlyImmutable };

    explicit SqliteConnection(const std::string& location, Mode mode = Mode::ReadWriteCreate);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs one or more statements without parameters.
    void execute(const char* sql);
    std::unique_ptr<SqliteStatement> prepare(std::string_view sql);
    // A statement kept prepared for the life of the connection, reset and unbound before it is handed out.
    SqliteStatement& cached(const std::string& sql);
    // Ends every cached statement's pending read so no snapshot outlives its transaction.
    void resetCachedStatements();
    std::int64_t singleInteger(const char* sql);
    std::string singleText(const char* sql);
    bool inTransaction() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    std::int64_t changes() const;

private:
    sqlite3* m_database = nullptr;
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> m_cache;
};

} // namespace quillmere::content
