/*
 * Converts between plain JSON and the content store's typed value encoding, in both directions.
 * toTypedValue and toTypedFields call each other to descend through lists and maps. fromTypedValue
 * and fromTypedFields mirror that path: they dispatch on the single key that typedValueKind
 * reports, and every malformed input ends in std::invalid_argument. quotedFieldPathSegment is
 * separate; it prepares field names for use in field paths.
 */
#include "backend/firestore_value.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace quillmere {

using nlohmann::ordered_json;

namespace {

// Every decoding failure comes through here, and the message carries the whole offending typed
// value dumped as JSON so that the bad input can be seen.
[[noreturn]] void malformed(const ordered_json& typed, const std::string& why) {
    throw std::invalid_argument("malformed typed value (" + why + "): " + typed.dump());
}

// Both a JSON integer and decimal text are accepted. Text that is out of the 64-bit range makes
// std::stoll throw, and that failure is reported as malformed.
std::int64_t integerFrom(const ordered_json& payload, const ordered_json& typed) {
    if (payload.is_number_integer()) {
        return payload.get<std::int64_t>();
    }
    if (!payload.is_string()) {
        malformed(typed, "integerValue must be a decimal text");
    }
    const std::string& digits = payload.get_ref<const std::string&>();
    std::size_t consumed = 0;
    std::int64_t value = 0;
    try {
        value = std::stoll(digits, &consumed);
    } catch (const std::exception&) {
        malformed(typed, "integerValue out of range or not a number");
    }
    // std::stoll stops at the first non-digit, so text such as "12abc" would give 12 with consumed
    // = 2 against a size of 5; this check rejects it.
    if (consumed != digits.size()) {
        malformed(typed, "integerValue must be a decimal text");
    }
    return value;
}

// Any JSON number is accepted here, so an integer payload such as 3 reads as 3.0.
double doubleFrom(const ordered_json& payload, const ordered_json& typed) {
    if (payload.is_number()) {
        return payload.get<double>();
    }
    // JSON has no literals for these, so the store writes them as texts.
    if (payload == "NaN") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (payload == "Infinity") {
        return std::numeric_limits<double>::infinity();
    }
    if (payload == "-Infinity") {
        return -std::numeric_limits<double>::infinity();
    }
    malformed(typed, "doubleValue must be a number");
}

const ordered_json& textPayload(const ordered_json& payload, const ordered_json& typed) {
    if (!payload.is_string()) {
        malformed(typed, "payload must be a text");
    }
    return payload;
}

} // namespace

// Integers become decimal text, so 5 gives {"integerValue": "5"}, and unsigned values above the
// signed range keep all their digits. Reals stay JSON numbers. An empty list becomes
// {"arrayValue": {}} with no "values" key, and an empty map becomes {"mapValue": {}} with no
// "fields" key; fromTypedValue reads both of these back as empty.
ordered_json toTypedValue(const ordered_json& plain) {
    switch (plain.type()) {
    case ordered_json::value_t::null:
        return {{"nullValue", nullptr}};
    case ordered_json::value_t::boolean:
        return {{"booleanValue", plain.get<bool>()}};
    case ordered_json::value_t::number_integer:
        return {{"integerValue", std::to_string(plain.get<std::int64_t>())}};
    case ordered_json::value_t::number_unsigned:
        return {{"integerValue", std::to_string(plain.get<std::uint64_t>())}};
    case ordered_json::value_t::number_float:
        return {{"doubleValue", plain.get<double>()}};
    case ordered_json::value_t::string:
        return {{"stringValue", plain}};
    case ordered_json::value_t::array: {
        ordered_json array = ordered_json::object();
        if (!plain.empty()) {
            ordered_json values = ordered_json::array();
            for (const auto& element : plain) {
                values.push_back(toTypedValue(element));
            }
            array["values"] = std::move(values);
        }
        return {{"arrayValue", std::move(array)}};
    }
    case ordered_json::value_t::object: {
        ordered_json map = ordered_json::object();
        if (!plain.empty()) {
            map["fields"] = toTypedFields(plain);
        }
        return {{"mapValue", std::move(map)}};
    }
    // These two kinds have no typed encoding, so they leave the switch and reach the throw below.
    case ordered_json::value_t::binary:
    case ordered_json::value_t::discarded:
        break;
    }
    throw std::invalid_argument("value has no typed encoding: " + plain.dump());
}

// The keys keep the order they had in `plainObject`, because ordered_json preserves insertion
// order.
ordered_json toTypedFields(const ordered_json& plainObject) {
    if (!plainObject.is_object()) {
        throw std::invalid_argument("fields must be a map: " + plainObject.dump());
    }
    ordered_json fields = ordered_json::object();
    for (const auto& [key, value] : plainObject.items()) {
        fields[key] = toTypedValue(value);
    }
    return fields;
}

QString typedValueKind(const ordered_json& typed) {
    if (!typed.is_object() || typed.size() != 1) {
        return {};
    }
    return QString::fromStdString(typed.begin().key());
}

// A value with zero keys or with more than one key fails at once, before any payload is looked at.
ordered_json fromTypedValue(const ordered_json& typed) {
    const QString kind = typedValueKind(typed);
    if (kind.isEmpty()) {
        malformed(typed, "expected an object with exactly one key");
    }
    const ordered_json& payload = typed.begin().value();
    if (kind == u"nullValue") {
        // A null payload and the text "NULL_VALUE" are both read as null.
        if (!payload.is_null() && payload != "NULL_VALUE") {
            malformed(typed, "nullValue must be null");
        }
        return nullptr;
    }
    if (kind == u"booleanValue") {
        if (!payload.is_boolean()) {
            malformed(typed, "booleanValue must be true or false");
        }
        return payload;
    }
    if (kind == u"integerValue") {
        return integerFrom(payload, typed);
    }
    if (kind == u"doubleValue") {
        return doubleFrom(payload, typed);
    }
    // These kinds come back as their text, unchanged.
    if (kind == u"stringValue" || kind == u"timestampValue" || kind == u"bytesValue" ||
        kind == u"referenceValue") {
        return textPayload(payload, typed);
    }
    if (kind == u"geoPointValue") {
        if (!payload.is_object()) {
            malformed(typed, "geoPointValue must be a map");
        }
        // A coordinate that is missing from the map reads as 0.0.
        return {{"latitude", payload.value("latitude", 0.0)}, {"longitude", payload.value("longitude", 0.0)}};
    }
    if (kind == u"arrayValue") {
        if (!payload.is_object()) {
            malformed(typed, "arrayValue must be a map");
        }
        ordered_json array = ordered_json::array();
        // When "values" is absent the result is an empty list, which matches how toTypedValue
        // writes an empty list.
        const auto values = payload.find("values");
        if (values != payload.end()) {
            if (!values->is_array()) {
                malformed(typed, "arrayValue.values must be a list");
            }
            for (const auto& element : *values) {
                array.push_back(fromTypedValue(element));
            }
        }
        return array;
    }
    if (kind == u"mapValue") {
        if (!payload.is_object()) {
            malformed(typed, "mapValue must be a map");
        }
        const auto fields = payload.find("fields");
        return fields == payload.end() ? ordered_json::object() : fromTypedFields(*fields);
    }
    // Any kind not handled above is rejected, and its name goes into the message.
    malformed(typed, "unknown kind " + kind.toStdString());
}

ordered_json fromTypedFields(const ordered_json& fields) {
    if (!fields.is_object()) {
        throw std::invalid_argument("typed fields must be a map: " + fields.dump());
    }
    ordered_json plain = ordered_json::object();
    for (const auto& [key, value] : fields.items()) {
        plain[key] = fromTypedValue(value);
    }
    return plain;
}

// "title" is kept as it is. "my-field" becomes `my-field`, and a`b becomes `a\`b`. Backslashes are
// escaped before backticks; the other order would double the backslash that was just added in
// front of each backtick.
QString quotedFieldPathSegment(const QString& name) {
    // The pattern is static, so it is compiled once and reused on later calls.
    static const QRegularExpression simpleName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (simpleName.match(name).hasMatch()) {
        return name;
    }
    QString escaped = name;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'`', QStringLiteral("\\`"));
    return u'`' + escaped + u'`';
}

} // namespace quillmere
