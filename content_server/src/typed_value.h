#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace quillmere::content {

// Documents keep their fields in the order they were written.
using Json = nlohmann::ordered_json;

// Checks a "fields" object of the typed value encoding ({"title": {"stringValue": "…"}, …}) and returns its
// canonical form: integers as decimal strings, null as null, timestamps in UTC (see formatRfc3339),
// bytes in padded standard base64, empty arrays and maps as {}. Throws ContentError (INVALID_ARGUMENT)
// naming the first offending field.
Json canonicalFields(const Json& fields);

// One typed value, checked and made canonical as above.
Json canonicalValue(const Json& value);

// Converts plain JSON (text, number, bool, null, list, object) to a typed "fields" object.
Json typedFieldsFromPlain(const Json& plainObject);

// Field names as the content store allows them: non-empty and not of the reserved form __…__.
bool isAllowedFieldName(const std::string& name);

} // namespace quillmere::content
