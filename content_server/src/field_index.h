#pragma once

#include "sqlite_connection.h"
#include "typed_value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillmere::content {

// The content store's order across kinds of values. NaN sorts below every other number.
enum class KindRank : std::int64_t {
    Null,
    Boolean,
    NaN,
    Number,
    Timestamp,
    String,
    Bytes,
    Reference,
    GeoPoint,
    Array,
    Map,
};

// A value as SQLite compares it: first by rank, then by `value`, which orders like the content store
// within a rank (numbers by number, strings and bytes by their bytes, timestamps by time). Arrays and maps
// carry no value: they are indexed for presence only.
struct IndexKey {
    KindRank rank = KindRank::Null;
    SqlValue value = std::int64_t{0};
};

// `value` in canonical form (see canonicalValue).
IndexKey indexKeyOf(const Json& value);

struct IndexEntry {
    std::string path; // canonical field path text
    IndexKey key;
};

// One entry per field of the document: top-level fields and, inside maps, every nested field; elements of
// arrays are not indexed. `fields` in canonical form.
std::vector<IndexEntry> indexEntriesOf(const Json& fields);

} // namespace quillmere::content
