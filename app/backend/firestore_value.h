#pragma once

#include <QString>
#include <nlohmann/json.hpp>

namespace quillmere {

// The content store's typed value encoding, e.g. "x" <-> {"stringValue": "x"}, 5 <-> {"integerValue": "5"},
// [..] <-> {"arrayValue": {"values": [..]}}, {..} <-> {"mapValue": {"fields": {..}}}.

// Plain JSON (text, integer, real, boolean, null, list, map) to its typed value.
nlohmann::ordered_json toTypedValue(const nlohmann::ordered_json& plain);
// A plain JSON object to a typed field map. Throws std::invalid_argument when `plainObject` is not an object.
nlohmann::ordered_json toTypedFields(const nlohmann::ordered_json& plainObject);

// A typed value back to plain JSON. Timestamps, bytes and references become their texts, geo points maps with
// "latitude" and "longitude". Throws std::invalid_argument for anything that is not one well-formed typed
// value.
nlohmann::ordered_json fromTypedValue(const nlohmann::ordered_json& typed);
// A typed field map back to a plain JSON object; throws as fromTypedValue.
nlohmann::ordered_json fromTypedFields(const nlohmann::ordered_json& fields);

// "stringValue", "integerValue", ...: the one key of a typed value; empty when `typed` is not an object
// with exactly one key.
QString typedValueKind(const nlohmann::ordered_json& typed);

// A field name as one segment of a field path: kept as is when it is a simple name ([A-Za-z_][A-Za-z0-9_]*),
// otherwise quoted in backticks with ` and \ escaped.
QString quotedFieldPathSegment(const QString& name);

} // namespace quillmere
