/*
 * Converts the transfer format to and from the documents table. Import validates the whole content
 * first: structure, ids, exactly one field form per document, canonical fields, size limits and
 * duplicate ids. So a refusal stores nothing, and only then are all documents written in one write
 * transaction. Export walks every stored document in one read snapshot and groups them under their
 * collection, in the table's collection-then-id order.
 */
#include "content_transfer.h"

#include "content_error.h"
#include "document_limits.h"
#include "document_table.h"
#include "resource_name.h"
#include "timestamp.h"

#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quillmere::content {

namespace {

struct ImportedDocument {
    std::string collection;
    std::string id;
    Json fields;
};

// `where` names the entry as "collection[index]" so every error points at it. A ContentError from
// field conversion or the size limits is rethrown as invalid_argument carrying that location.
ImportedDocument readDocument(const std::string& collection, const Json& entry, const std::string& where) {
    if (!entry.is_object())
        throw std::invalid_argument(where + ": a document must be an object");
    for (const auto& [key, value] : entry.items())
        if (key != "id" && key != "fields" && key != "data")
            throw std::invalid_argument(where + ": unknown key \"" + key + "\"");
    const auto id = entry.find("id");
    if (id == entry.end() || !id->is_string() || !isValidResourceId(id->get_ref<const std::string&>()))
        throw std::invalid_argument(where + ": \"id\" must be a valid document id");
    const bool hasFields = entry.contains("fields");
    // The two flags are equal both when both keys are present and when neither is; either case is
    // refused.
    if (hasFields == entry.contains("data"))
        throw std::invalid_argument(where + ": a document has either \"fields\" or \"data\"");
    try {
        ImportedDocument document{collection, id->get<std::string>(),
                                  hasFields ? canonicalFields(entry.at("fields"))
                                            : typedFieldsFromPlain(entry.at("data"))};
        requireWithinDocumentLimits(document.collection, document.id, document.fields);
        return document;
    } catch (const ContentError& error) {
        throw std::invalid_argument(where + ": " + error.what());
    }
}

std::vector<ImportedDocument> readContent(const Json& content) {
    // For a non-object, collections is set to end(), so the single check below rejects both
    // shapes.
    const auto collections = content.is_object() ? content.find("collections") : content.end();
    if (!content.is_object() || content.size() != 1 || collections == content.end() ||
        !collections->is_object())
        throw std::invalid_argument("Content must be an object with one member, \"collections\"");
    std::vector<ImportedDocument> documents;
    // seen holds (collection, id) pairs. repeated keeps each duplicate once as "collection/id",
    // sorted, so all duplicates are reported together: two entries with id "a" in "Curricula" give
    // "Documents given more than once: Curricula/a".
    std::set<std::pair<std::string, std::string>> seen;
    std::set<std::string> repeated;
    for (const auto& [collection, entries] : collections->items()) {
        if (!isValidResourceId(collection))
            throw std::invalid_argument("Invalid collection id \"" + collection + "\"");
        if (!entries.is_array())
            throw std::invalid_argument(collection + ": a collection is a list of documents");
        for (std::size_t i = 0; i < entries.size(); ++i) {
            documents.push_back(
                readDocument(collection, entries[i], collection + "[" + std::to_string(i) + "]"));
            if (!seen.emplace(collection, documents.back().id).second)
                repeated.insert(collection + "/" + documents.back().id);
        }
    }
    // One of two documents with the same id would silently replace the other.
    if (!repeated.empty()) {
        std::string names;
        for (const auto& name : repeated)
            names += (names.empty() ? "" : ", ") + name;
        throw std::invalid_argument("Documents given more than once: " + names);
    }
    return documents;
}

} // namespace

void importContent(ContentDatabase& database, const Json& content) {
    const auto documents = readContent(content);
    database.write([&](SqliteConnection& c) {
        DocumentTable table(c);
        // One timestamp serves the whole import. A replaced document keeps its createTime, while a
        // new one gets now for both times.
        const Microseconds now = currentTimeMicros();
        for (const auto& document : documents) {
            const auto existing = table.find(document.collection, document.id);
            table.put(document.collection,
                      {document.id, document.fields, existing ? existing->createTime : now, now});
        }
    });
}

Json exportContent(ContentDatabase& database) {
    Json collections = Json::object();
    database.read([&](SqliteConnection& c) {
        // Indexing a missing collection key creates it, and push_back turns the new null member
        // into an array.
        DocumentTable(c).forEach([&](const std::string& collection, StoredDocument document) {
            collections[collection].push_back(
                Json{{"id", document.id}, {"fields", std::move(document.fields)}});
        });
    });
    return Json{{"collections", std::move(collections)}};
}

} // namespace quillmere::content
