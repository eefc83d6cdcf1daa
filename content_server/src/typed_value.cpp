/*
 * Validates typed values, objects naming exactly one kind such as integerValue or mapValue, and
 * rewrites them into one canonical form, so values written differently but meaning the same come
 * out identical; it also builds typed values from plain JSON. canonicalValueAt dispatches on the
 * kind and recurses through canonicalArray, canonicalMap and canonicalFieldsAt, raising the depth
 * by one per array or map level and carrying a dotted field path for messages. typedFromPlain
 * walks plain JSON the same way. Every refusal throws a ContentError built by invalidValue.
 */
#include "typed_value.h"

#include "content_error.h"
#include "timestamp.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sodium.h>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::content {

namespace {

// The content store's limit on nesting of maps and arrays.
constexpr int maximumDepth = 20;

ContentError invalidValue(const std::string& where, const std::string& problem) {
    return ContentError::invalidArgument("Invalid value at '" + where + "': " + problem);
}

// An empty parent means the top level, so a top-level field's path is just its name and a nested
// one reads "a.b".
std::string childPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "." + name;
}

// Integers always come out as decimal strings. A JSON number, or a string that from_chars reads
// whole, qualifies: "007" becomes "7", while "+7", " 7" and unsigned numbers above
// 9223372036854775807 are refused.
Json canonicalInteger(const Json& value, const std::string& where) {
    if (value.is_number_integer() && !value.is_number_unsigned())
        return std::to_string(value.get<std::int64_t>());
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max())
        return std::to_string(value.get<std::uint64_t>());
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (!text.empty() && error == std::errc{} && end == text.data() + text.size())
            return std::to_string(number);
    }
    throw invalidValue(where, "integerValue must be a 64-bit integer");
}

// Finite values come out as JSON numbers, whether sent as numbers or numeric strings; only the
// three strings NaN, Infinity and -Infinity stay strings. "1e999" overflows and "inf" is not
// finite, so both are refused.
Json canonicalDouble(const Json& value, const std::string& where) {
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "NaN" || text == "Infinity" || text == "-Infinity")
            return text;
        double number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (!text.empty() && error == std::errc{} && end == text.data() + text.size() &&
            std::isfinite(number))
            return number;
    }
    throw invalidValue(where, "doubleValue must be a number");
}

Json canonicalBytes(const Json& value, const std::string& where) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // Decoded bytes are never longer than the text, so a buffer of the text's size is enough
        // for every variant.
        std::string bytes(text.size(), '\0');
        // The four alphabets are tried in turn and the first that decodes the whole text wins; the
        // bytes are always re-encoded in the original padded alphabet, so the same bytes sent
        // URL-safe or unpadded end up identical.
        for (const int variant : {sodium_base64_VARIANT_ORIGINAL, sodium_base64_VARIANT_ORIGINAL_NO_PADDING,
                                  sodium_base64_VARIANT_URLSAFE, sodium_base64_VARIANT_URLSAFE_NO_PADDING}) {
            std::size_t length = 0;
            const char* end = nullptr;
            if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                                  text.size(), nullptr, &length, &end, variant) == 0 &&
                end == text.data() + text.size()) {
                std::string encoded(sodium_base64_ENCODED_LEN(length, sodium_base64_VARIANT_ORIGINAL), '\0');
                sodium_bin2base64(encoded.data(), encoded.size(),
                                  reinterpret_cast<unsigned char*>(bytes.data()), length,
                                  sodium_base64_VARIANT_ORIGINAL);
                encoded.pop_back(); // the terminating NUL
                return encoded;
            }
        }
    }
    throw invalidValue(where, "bytesValue must be base64");
}

// projects/{p}/databases/{d}/documents/{collection}/{id}[/{collection}/{id}…]
bool isDocumentReference(std::string_view text) {
    // Splitting keeps empty pieces, so a leading, trailing or doubled slash yields an empty
    // segment and is refused below.
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('/', start), text.size());
        segments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (const auto& segment : segments)
        if (segment.empty())
            return false;
    // Seven segments is the shortest reference, one collection and id; each subcollection adds a
    // collection and an id, keeping the count odd: 9, 11 and so on.
    return segments.size() >= 7 && segments.size() % 2 == 1 && segments[0] == "projects" &&
           segments[2] == "databases" && segments[4] == "documents";
}

Json canonicalGeoPoint(const Json& value, const std::string& where) {
    if (!value.is_object())
        throw invalidValue(where, "geoPointValue must be an object");
    // A coordinate left out stays 0. The range tests below are negated, so a NaN, for which every
    // comparison is false, is refused too.
    double latitude = 0;
    double longitude = 0;
    for (const auto& [key, coordinate] : value.items()) {
        if ((key != "latitude" && key != "longitude") || !coordinate.is_number())
            throw invalidValue(where, "geoPointValue takes the numbers latitude and longitude");
        (key == "latitude" ? latitude : longitude) = coordinate.get<double>();
    }
    if (!(latitude >= -90 && latitude <= 90) || !(longitude >= -180 && longitude <= 180))
        throw invalidValue(where, "geoPointValue out of range");
    // The result always holds both coordinates.
    return Json{{"latitude", latitude}, {"longitude", longitude}};
}

Json canonicalValueAt(const Json& value, const std::string& where, int depth);

// `depth` is passed to each value unchanged, because the caller has already counted this level.
Json canonicalFieldsAt(const Json& fields, const std::string& where, int depth) {
    if (!fields.is_object())
        throw invalidValue(where, "fields must be an object");
    // Values are replaced where they are: inserting by name would look every name up, which is quadratic
    // in the number of fields.
    Json result = fields;
    // Each name is checked before its value, and the error path names the offending field.
    for (auto field = result.begin(); field != result.end(); ++field) {
        if (!isAllowedFieldName(field.key()))
            throw invalidValue(childPath(where, field.key()),
                               "field names must be non-empty and not of the form __…__");
        *field = canonicalValueAt(*field, childPath(where, field.key()), depth);
    }
    return result;
}

Json canonicalArray(const Json& array, const std::string& where, int depth) {
    // Only the key values is accepted; an object with no keys is the empty array.
    if (!array.is_object())
        throw invalidValue(where, "arrayValue must be an object");
    Json values = Json::array();
    for (const auto& [key, member] : array.items()) {
        if (key != "values" || !member.is_array())
            throw invalidValue(where, "arrayValue takes one list, values");
        for (const auto& element : member) {
            // Elements keep the array's own path, which carries no index, and sit one level
            // deeper.
            if (element.is_object() && element.contains("arrayValue"))
                throw invalidValue(where, "an array cannot directly contain another array");
            values.push_back(canonicalValueAt(element, where, depth + 1));
        }
    }
    // An empty list is written as an empty object, so {} and {"values": []} both canonicalise to
    // {}.
    return values.empty() ? Json::object() : Json{{"values", std::move(values)}};
}

// Same shape rule as arrays: only fields is accepted, and no fields or an empty fields object both
// give {}.
Json canonicalMap(const Json& map, const std::string& where, int depth) {
    if (!map.is_object())
        throw invalidValue(where, "mapValue must be an object");
    Json fields = Json::object();
    for (const auto& [key, member] : map.items()) {
        if (key != "fields")
            throw invalidValue(where, "mapValue takes one object, fields");
        fields = canonicalFieldsAt(member, where, depth + 1);
    }
    return fields.empty() ? Json::object() : Json{{"fields", std::move(fields)}};
}

Json canonicalValueAt(const Json& value, const std::string& where, int depth) {
    if (depth > maximumDepth)
        throw invalidValue(where, "nested too deeply");
    // Exactly one key, which names the kind; {} and objects naming two kinds are refused.
    if (!value.is_object() || value.size() != 1)
        throw invalidValue(where, "a value is an object with exactly one kind");
    const auto member = value.begin();
    const std::string& kind = member.key();
    const Json& content = member.value();
    if (kind == "nullValue") {
        // null, the string NULL_VALUE and 0 are all accepted and all written back as null.
        if (!content.is_null() && content != "NULL_VALUE" && content != 0)
            throw invalidValue(where, "nullValue must be null");
        return Json{{kind, nullptr}};
    }
    if (kind == "booleanValue") {
        if (!content.is_boolean())
            throw invalidValue(where, "booleanValue must be true or false");
        return Json{{kind, content}};
    }
    if (kind == "integerValue")
        return Json{{kind, canonicalInteger(content, where)}};
    if (kind == "doubleValue")
        return Json{{kind, canonicalDouble(content, where)}};
    if (kind == "timestampValue") {
        // Timestamps are reparsed and rewritten in UTC: "2026-12-14T10:30:00.5+01:00" becomes
        // "2026-12-14T09:30:00.500Z".
        const auto time =
            content.is_string() ? parseRfc3339(content.get_ref<const std::string&>()) : std::nullopt;
        if (!time)
            throw invalidValue(where, "timestampValue must be an RFC 3339 time between the years 1 and 9999");
        return Json{{kind, formatRfc3339(*time)}};
    }
    if (kind == "stringValue") {
        if (!content.is_string())
            throw invalidValue(where, "stringValue must be a string");
        return Json{{kind, content}};
    }
    if (kind == "bytesValue")
        return Json{{kind, canonicalBytes(content, where)}};
    if (kind == "referenceValue") {
        if (!content.is_string() || !isDocumentReference(content.get_ref<const std::string&>()))
            throw invalidValue(where, "referenceValue must name a document");
        return Json{{kind, content}};
    }
    if (kind == "geoPointValue")
        return Json{{kind, canonicalGeoPoint(content, where)}};
    if (kind == "arrayValue")
        return Json{{kind, canonicalArray(content, where, depth)}};
    if (kind == "mapValue")
        return Json{{kind, canonicalMap(content, where, depth)}};
    throw invalidValue(where, "unknown value kind " + kind);
}

// Chooses the kind from the JSON type alone: strings always become stringValue, never timestamps
// or bytes, and integers go through canonicalInteger, so an unsigned number above the signed
// 64-bit range is refused.
Json typedFromPlain(const Json& plain, const std::string& where, int depth) {
    if (depth > maximumDepth)
        throw invalidValue(where, "nested too deeply");
    switch (plain.type()) {
    case Json::value_t::null:
        return Json{{"nullValue", nullptr}};
    case Json::value_t::boolean:
        return Json{{"booleanValue", plain}};
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return Json{{"integerValue", canonicalInteger(plain, where)}};
    case Json::value_t::number_float:
        return Json{{"doubleValue", plain}};
    case Json::value_t::string:
        return Json{{"stringValue", plain}};
    case Json::value_t::array: {
        Json values = Json::array();
        for (const auto& element : plain) {
            if (element.is_array())
                throw invalidValue(where, "an array cannot directly contain another array");
            values.push_back(typedFromPlain(element, where, depth + 1));
        }
        return Json{{"arrayValue", values.empty() ? Json::object() : Json{{"values", std::move(values)}}}};
    }
    case Json::value_t::object: {
        // Each member is converted in place, one level deeper, under the same field-name rule as
        // canonicalFieldsAt.
        Json fields = plain;
        for (auto field = fields.begin(); field != fields.end(); ++field) {
            if (!isAllowedFieldName(field.key()))
                throw invalidValue(childPath(where, field.key()),
                                   "field names must be non-empty and not of the form __…__");
            *field = typedFromPlain(*field, childPath(where, field.key()), depth + 1);
        }
        return Json{{"mapValue", fields.empty() ? Json::object() : Json{{"fields", std::move(fields)}}}};
    }
    // Reached only for JSON types not handled above, such as binary or discarded values.
    default:
        throw invalidValue(where, "not a JSON value");
    }
}

} // namespace

bool isAllowedFieldName(const std::string& name) {
    // The reserved form needs at least four characters, so "__" and "___" are allowed while "____"
    // and "__id__" are not.
    const bool reserved = name.size() >= 4 && name.starts_with("__") && name.ends_with("__");
    return !name.empty() && !reserved;
}

Json canonicalFields(const Json& fields) {
    // Document fields start at depth 1 with an empty path, so errors name the field directly.
    return canonicalFieldsAt(fields, "", 1);
}

Json canonicalValue(const Json& value) {
    // A lone value, such as a filter operand, is reported under the path "value".
    return canonicalValueAt(value, "value", 1);
}

Json typedFieldsFromPlain(const Json& plainObject) {
    if (!plainObject.is_object())
        throw invalidValue("data", "must be an object");
    // Starting the object at depth 0 puts its fields at depth 1, as canonicalFields does; an empty
    // object gives {} because the empty mapValue has no fields key.
    return typedFromPlain(plainObject, "", 0).at("mapValue").value("fields", Json::object());
}

} // namespace quillmere::content
