/*
 * Implements RecordFields twice: TypedRecordFields over a stored record's typed values, and
 * PlainRecordFields over a map form's plain JSON. Both treat missing, null and wrong-kind values
 * the same way. Each carries a FieldOwner, which builds the dotted field path and throws
 * RecordFormatError. block() gives the nested reader a longer path prefix, so an error inside a
 * block names its full path. ofSnapshot and ofMapForm pick the implementation, and the helpers at
 * the end write the plain JSON that PlainRecordFields reads back.
 */
#include "models/record_fields.h"

#include "backend/firestore_value.h"
#include "backend/service_error.h"

#include <stdexcept>

namespace quillmere {

using nlohmann::ordered_json;

namespace {

// Where a field lives, for error messages: "servantPreparation.prayer".
struct FieldOwner {
    QString collection;
    QString documentId;
    // Empty at the record's top level, where path() returns the key alone.
    QString pathPrefix;

    // For example, prefix "lessonPreparation" with key "song" gives "lessonPreparation.song". A
    // block nested one level deeper gets that whole path as its prefix.
    QString path(const QString& key) const { return pathPrefix.isEmpty() ? key : pathPrefix + u'.' + key; }

    // Marked noreturn, so no check below needs a return statement after calling it.
    [[noreturn]] void fail(const QString& key, const QString& problem) const {
        throw RecordFormatError(collection, documentId, path(key), problem);
    }
};

// A null result means the key is absent; otherwise the pointer refers into the map passed in and
// is valid only while that map lives.
const ordered_json* find(const ordered_json& map, const QString& key) {
    const auto found = map.find(key.toStdString());
    return found == map.end() ? nullptr : &*found;
}

// Stored records: typed values such as {"stringValue": "x"}.
class TypedRecordFields final : public RecordFields {
public:
    TypedRecordFields(FieldOwner owner, ordered_json fields)
        : m_owner(std::move(owner))
        , m_fields(std::move(fields)) {}

    // The snapshot's document id. Nested blocks are built with a copy of the same owner, so they
    // report the parent's id.
    std::optional<QString> recordId() const override { return m_owner.documentId; }

    std::optional<QString> text(const QString& key) const override {
        const ordered_json* value = find(m_fields, key);
        if (value == nullptr) {
            return std::nullopt;
        }
        const QString kind = typedValueKind(*value);
        if (kind == u"nullValue") {
            return std::nullopt;
        }
        // An empty kind shows as "no typed value" in the message, through describe().
        if (kind != u"stringValue") {
            m_owner.fail(key, QStringLiteral("holds %1 where a text is expected").arg(describe(kind)));
        }
        // plain() converts the value, turning a malformed typed value into a RecordFormatError for
        // this key instead of a library exception.
        return QString::fromStdString(plain(key, *value).get<std::string>());
    }

    QStringList textList(const QString& key) const override {
        const ordered_json* value = find(m_fields, key);
        if (value == nullptr) {
            // Unlike text(), a missing list throws rather than reading as empty.
            m_owner.fail(key, QStringLiteral("is missing; a list of texts is required"));
        }
        const QString kind = typedValueKind(*value);
        if (kind != u"arrayValue") {
            m_owner.fail(key,
                         QStringLiteral("holds %1 where a list of texts is expected").arg(describe(kind)));
        }
        // Validated whole first, so the elements below are well-formed typed values.
        const ordered_json elements = plain(key, *value);
        const ordered_json& typedArray = value->at("arrayValue");
        QStringList texts;
        for (std::size_t index = 0; index < elements.size(); ++index) {
            // Each element's kind is checked on the typed array, so the error names the stored
            // kind. The text is taken from the plain element at the same index.
            const QString elementKind = typedValueKind(typedArray.at("values").at(index));
            if (elementKind != u"stringValue") {
                m_owner.fail(key, QStringLiteral("holds %1 at position %2 of a list of texts")
                                      .arg(describe(elementKind))
                                      .arg(index));
            }
            texts.append(QString::fromStdString(elements[index].get<std::string>()));
        }
        return texts;
    }

    std::unique_ptr<RecordFields> block(const QString& key) const override {
        const ordered_json* value = find(m_fields, key);
        if (value == nullptr) {
            m_owner.fail(key, QStringLiteral("is missing; a map is required"));
        }
        const QString kind = typedValueKind(*value);
        if (kind != u"mapValue") {
            m_owner.fail(key, QStringLiteral("holds %1 where a map is expected").arg(describe(kind)));
        }
        // The result is discarded. The call serves only to throw if anything inside the map is
        // malformed, before the nested reader is built.
        plain(key, *value);
        const ordered_json& map = value->at("mapValue");
        FieldOwner nested{m_owner.collection, m_owner.documentId, m_owner.path(key)};
        return std::make_unique<TypedRecordFields>(
            std::move(nested), map.contains("fields") ? map["fields"] : ordered_json::object());
    }

private:
    static QString describe(const QString& kind) {
        return kind.isEmpty() ? QStringLiteral("no typed value") : kind;
    }

    // Also checks that the value is well formed all the way down.
    ordered_json plain(const QString& key, const ordered_json& typed) const {
        try {
            return fromTypedValue(typed);
        } catch (const std::invalid_argument& error) {
            // Only std::invalid_argument is translated into RecordFormatError; any other exception
            // passes through unchanged.
            m_owner.fail(key, QString::fromStdString(error.what()));
        }
    }

    FieldOwner m_owner;
    ordered_json m_fields;
};

// Map forms: plain JSON values.
class PlainRecordFields final : public RecordFields {
public:
    PlainRecordFields(FieldOwner owner, ordered_json map, std::optional<QString> id)
        : m_owner(std::move(owner))
        , m_map(std::move(map))
        , m_id(std::move(id)) {}

    // The same id is passed down to nested blocks when they are constructed.
    std::optional<QString> recordId() const override { return m_id; }

    std::optional<QString> text(const QString& key) const override {
        const ordered_json* value = find(m_map, key);
        // Missing and null read alike. This matches jsonText, which writes absent texts as null.
        if (value == nullptr || value->is_null()) {
            return std::nullopt;
        }
        if (!value->is_string()) {
            // type_name() gives the JSON kind name, such as "number" or "object".
            m_owner.fail(key, QStringLiteral("holds a %1 where a text is expected").arg(value->type_name()));
        }
        return QString::fromStdString(value->get<std::string>());
    }

    QStringList textList(const QString& key) const override {
        const ordered_json* value = find(m_map, key);
        // Unlike text(), a missing list throws. A null value is also rejected, by the array check
        // below.
        if (value == nullptr) {
            m_owner.fail(key, QStringLiteral("is missing; a list of texts is required"));
        }
        if (!value->is_array()) {
            m_owner.fail(
                key, QStringLiteral("holds a %1 where a list of texts is expected").arg(value->type_name()));
        }
        QStringList texts;
        for (std::size_t index = 0; index < value->size(); ++index) {
            const ordered_json& element = (*value)[index];
            if (!element.is_string()) {
                m_owner.fail(key, QStringLiteral("holds a %1 at position %2 of a list of texts")
                                      .arg(element.type_name())
                                      .arg(index));
            }
            texts.append(QString::fromStdString(element.get<std::string>()));
        }
        return texts;
    }

    std::unique_ptr<RecordFields> block(const QString& key) const override {
        const ordered_json* value = find(m_map, key);
        if (value == nullptr) {
            m_owner.fail(key, QStringLiteral("is missing; a map is required"));
        }
        if (!value->is_object()) {
            m_owner.fail(key, QStringLiteral("holds a %1 where a map is expected").arg(value->type_name()));
        }
        FieldOwner nested{m_owner.collection, m_owner.documentId, m_owner.path(key)};
        // The nested map is copied into the new reader, which shares the parent's id and carries
        // the longer path.
        return std::make_unique<PlainRecordFields>(std::move(nested), *value, m_id);
    }

private:
    FieldOwner m_owner;
    ordered_json m_map;
    std::optional<QString> m_id;
};

} // namespace

std::unique_ptr<RecordFields> RecordFields::ofSnapshot(const StoredDocument& snapshot) {
    return std::make_unique<TypedRecordFields>(FieldOwner{snapshot.collection, snapshot.id, {}},
                                               snapshot.fields);
}

std::unique_ptr<RecordFields> RecordFields::ofMapForm(const QString& collection,
                                                      const ordered_json& mapForm) {
    // A map form that is not an object is rejected before any field is read. No record id is known
    // yet, so the id in the error is empty.
    if (!mapForm.is_object()) {
        throw RecordFormatError(collection, QString(), QStringLiteral("(map form)"),
                                QStringLiteral("is a %1, not a map").arg(mapForm.type_name()));
    }
    std::optional<QString> id;
    const auto found = mapForm.find("id");
    // A missing or null "id" leaves the id absent. The owner then uses an empty id in its error
    // messages.
    if (found != mapForm.end() && !found->is_null()) {
        if (!found->is_string()) {
            throw RecordFormatError(
                collection, QString(), QStringLiteral("id"),
                QStringLiteral("holds a %1 where a text is expected").arg(found->type_name()));
        }
        id = QString::fromStdString(found->get<std::string>());
    }
    // "id" stays among the map's keys, but the readers in this file never look it up as a field.
    return std::make_unique<PlainRecordFields>(FieldOwner{collection, id.value_or(QString()), {}}, mapForm,
                                               id);
}

ordered_json jsonText(const std::optional<QString>& text) {
    // Absent becomes JSON null, so a key is always written even when its value is missing.
    return text ? ordered_json(text->toStdString()) : ordered_json(nullptr);
}

ordered_json jsonTextList(const QStringList& texts) {
    ordered_json list = ordered_json::array();
    for (const QString& text : texts) {
        list.push_back(text.toStdString());
    }
    return list;
}

// A key in storedMap overwrites one already set, so an "id" inside storedMap would replace the
// given id while keeping first position. For example, id "a" with {"title":"T"} gives
// {"id":"a","title":"T"}.
ordered_json withId(const std::optional<QString>& id, const ordered_json& storedMap) {
    ordered_json map = ordered_json::object();
    map["id"] = jsonText(id);
    for (const auto& [key, value] : storedMap.items()) {
        map[key] = value;
    }
    return map;
}

} // namespace quillmere
