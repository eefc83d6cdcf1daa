/*
 * Computes a document's field count and storage size by walking its canonical typed fields, then
 * refuses it if either exceeds the limits. tallyFields and tallyValue call each other through maps
 * and arrays, adding into one Tally. The document name's size and a fixed 32-byte overhead are
 * added at the end.
 */
#include "document_limits.h"

#include "content_error.h"

#include <algorithm>

namespace quillmere::content {

namespace {

// Sizes as the content store counts them: a text is its UTF-8 bytes plus one.
std::int64_t textSize(const std::string& text) {
    // "abc" counts as 4.
    return static_cast<std::int64_t>(text.size()) + 1;
}

// projects/…/documents/C/ID: the collection and id texts plus 16.
std::int64_t documentNameSize(const std::string& collection, const std::string& id) {
    // Collection "C" and id "x" give 2 + 2 + 16 = 20.
    return textSize(collection) + textSize(id) + 16;
}

struct Tally {
    std::int64_t fields = 0;
    std::int64_t bytes = 0;
};

void tallyValue(const Json& value, Tally& tally);

// Every field at any depth counts once, and its name adds its text size.
void tallyFields(const Json& fields, Tally& tally) {
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        ++tally.fields;
        tally.bytes += textSize(field.key());
        tallyValue(*field, tally);
    }
}

void tallyValue(const Json& value, Tally& tally) {
    // A canonical value is an object whose single member names its kind, so the first member is
    // read as kind and content.
    const auto member = value.begin();
    const std::string& kind = member.key();
    const Json& content = member.value();
    if (kind == "nullValue" || kind == "booleanValue")
        tally.bytes += 1;
    else if (kind == "integerValue" || kind == "doubleValue" || kind == "timestampValue")
        tally.bytes += 8;
    else if (kind == "geoPointValue")
        tally.bytes += 16;
    else if (kind == "stringValue")
        tally.bytes += textSize(content.get_ref<const std::string&>());
    else if (kind == "bytesValue") {
        const auto& base64 = content.get_ref<const std::string&>();
        // Canonical base64 is padded: four characters for every three bytes.
        const auto padding = static_cast<std::int64_t>(base64.ends_with("==")  ? 2
                                                       : base64.ends_with("=") ? 1
                                                                               : 0);
        // "AQI=" has 4 characters, giving 3 bytes minus 1 of padding, so 2 bytes.
        tally.bytes += static_cast<std::int64_t>(base64.size()) / 4 * 3 - padding;
    } else if (kind == "referenceValue") {
        // projects/P/databases/D/documents/…: every segment after "documents" counts as a text, plus 16.
        const auto& name = content.get_ref<const std::string&>();
        const auto path = name.find("/documents/");
        std::int64_t size = 16;
        // Starts just past "/documents/"; the last segment ends at name.size(), after which start
        // passes the end and the loop stops. ".../documents/C/doc1" gives 16 + 2 ("C") + 5
        // ("doc1") = 23.
        for (std::size_t start = path + 11; start <= name.size();) {
            const std::size_t end = std::min(name.find('/', start), name.size());
            size += static_cast<std::int64_t>(end - start) + 1;
            start = end + 1;
        }
        tally.bytes += size;
    } else if (kind == "arrayValue") {
        // An empty array or map carries no "values" or "fields" member and adds nothing.
        if (const auto values = content.find("values"); values != content.end())
            for (const auto& element : *values)
                tallyValue(element, tally);
    } else if (kind == "mapValue") {
        if (const auto fields = content.find("fields"); fields != content.end())
            tallyFields(*fields, tally);
    }
}

} // namespace

void requireWithinDocumentLimits(const std::string& collection, const std::string& id, const Json& fields) {
    Tally tally;
    tallyFields(fields, tally);
    // The field count is checked first, so a document over both limits is refused for its field
    // count.
    if (tally.fields > maximumFieldsPerDocument)
        throw ContentError::invalidArgument("A document cannot have more than " +
                                            std::to_string(maximumFieldsPerDocument) +
                                            " fields; this one has " + std::to_string(tally.fields) + ".");
    // A document's own overhead is 32 bytes.
    const std::int64_t size = documentNameSize(collection, id) + tally.bytes + 32;
    // Collection "C", id "x" and one field "a" holding stringValue "hi" give 20 + 2 + 3 + 32 = 57
    // bytes.
    if (size > maximumDocumentBytes)
        throw ContentError::invalidArgument("Document \"" + collection + "/" + id +
                                            "\" cannot be written because its size (" + std::to_string(size) +
                                            " bytes) exceeds the maximum allowed size of " +
                                            std::to_string(maximumDocumentBytes) + " bytes.");
}

} // namespace quillmere::content
