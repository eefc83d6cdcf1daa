/*
 * Turns a document's canonical typed values into index keys that SQLite can order. Each key is a
 * rank for the kind of value plus a value that sorts correctly within that rank. indexEntriesOf
 * walks the fields depth-first and gives one entry per field path. A map gets its own
 * presence-only entry, followed by entries for its nested fields.
 */
#include "field_index.h"

#include "field_path.h"
#include "timestamp.h"

#include <bit>
#include <cmath>
#include <sodium.h>

namespace quillmere::content {

namespace {

// Eight bytes that compare with memcmp in the order of the doubles they encode.
std::string orderedBytes(double number) {
    if (number == 0)
        number = 0; // -0 and 0 are the same point
    auto bits = std::bit_cast<std::uint64_t>(number);
    // A positive double gets its sign bit set, which lifts it above every negative one. A negative
    // double has all its bits inverted, so a larger magnitude sorts lower: 1.0 (0x3FF0…) becomes
    // 0xBFF0…, while -1.0 (0xBFF0…) becomes 0x400F….
    bits = (bits >> 63) ? ~bits : bits ^ (std::uint64_t{1} << 63);
    std::string bytes(8, '\0');
    // The bytes are written most significant first, so memcmp compares the high bits before the
    // low ones.
    for (int i = 7; i >= 0; --i, bits >>= 8)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(bits & 0xff);
    return bytes;
}

std::string decodedBase64(const std::string& text) {
    std::string bytes(text.size(), '\0');
    std::size_t length = 0;
    // Decoded bytes are never longer than the text, so the buffer is large enough. Canonical input
    // is expected here, so a failure is a logic_error rather than a client error.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                          text.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        throw std::logic_error("bytes not in canonical base64");
    bytes.resize(length);
    return bytes;
}

void collectEntries(const Json& fields, FieldPath& path, std::vector<IndexEntry>& entries) {
    for (const auto& [name, value] : fields.items()) {
        // One path is shared by the whole recursion and popped after each field, so every level
        // formats its own full prefix.
        path.push_back(name);
        entries.push_back({formatFieldPath(path), indexKeyOf(value)});
        if (const auto map = value.find("mapValue"); map != value.end())
            collectEntries(map->value("fields", Json::object()), path, entries);
        path.pop_back();
    }
}

} // namespace

IndexKey indexKeyOf(const Json& value) {
    // Canonical values have exactly one member, whose key names the kind.
    const auto member = value.begin();
    const std::string& kind = member.key();
    const Json& content = member.value();
    if (kind == "nullValue")
        return {KindRank::Null, std::int64_t{0}};
    if (kind == "booleanValue")
        return {KindRank::Boolean, std::int64_t{content.get<bool>() ? 1 : 0}};
    // Integers and finite doubles both get rank Number, so SQLite compares 3 and 2.5 by value
    // across the two storage types.
    if (kind == "integerValue")
        return {KindRank::Number, std::stoll(content.get<std::string>())};
    if (kind == "doubleValue") {
        if (content.is_number())
            return {KindRank::Number, content.get<double>()};
        const auto& special = content.get_ref<const std::string&>();
        if (special == "NaN")
            return {KindRank::NaN, std::int64_t{0}};
        return {KindRank::Number, special == "Infinity" ? HUGE_VAL : -HUGE_VAL};
    }
    if (kind == "timestampValue")
        return {KindRank::Timestamp, *parseRfc3339(content.get_ref<const std::string&>())};
    if (kind == "stringValue")
        return {KindRank::String, content.get<std::string>()};
    if (kind == "bytesValue")
        return {KindRank::Bytes, SqlBlob{decodedBase64(content.get_ref<const std::string&>())}};
    if (kind == "referenceValue")
        return {KindRank::Reference, content.get<std::string>()};
    // Latitude comes before longitude in the blob, so points order by latitude and then by
    // longitude.
    if (kind == "geoPointValue")
        return {KindRank::GeoPoint, SqlBlob{orderedBytes(content.at("latitude").get<double>()) +
                                            orderedBytes(content.at("longitude").get<double>())}};
    if (kind == "arrayValue")
        return {KindRank::Array, nullptr};
    return {KindRank::Map, nullptr};
}

std::vector<IndexEntry> indexEntriesOf(const Json& fields) {
    std::vector<IndexEntry> entries;
    FieldPath path;
    collectEntries(fields, path, entries);
    return entries;
}

} // namespace quillmere::content
