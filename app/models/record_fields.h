#pragma once

#include "backend/firestore_client.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace quillmere {

// Reads the fields of one record strictly, from either of its two forms: a stored record (typed values) or a
// map form with "id" (plain JSON, as screens hand records on). A field of the wrong kind, a missing list or a
// missing block throws RecordFormatError naming the collection, the record id and the field.
class RecordFields {
public:
    virtual ~RecordFields() = default;

    static std::unique_ptr<RecordFields> ofSnapshot(const StoredDocument& snapshot);
    // `mapForm` holds "id" (text or null) and the record's fields as plain JSON.
    static std::unique_ptr<RecordFields> ofMapForm(const QString& collection,
                                                   const nlohmann::ordered_json& mapForm);

    // The record's id; absent in a map form without one.
    virtual std::optional<QString> recordId() const = 0;
    // A text field; absent when the key is missing or holds null.
    virtual std::optional<QString> text(const QString& key) const = 0;
    // A list of texts that must be present.
    virtual QStringList textList(const QString& key) const = 0;
    // A nested map that must be present.
    virtual std::unique_ptr<RecordFields> block(const QString& key) const = 0;
};

// Helpers for writing records as plain JSON (absent values become null).
nlohmann::ordered_json jsonText(const std::optional<QString>& text);
nlohmann::ordered_json jsonTextList(const QStringList& texts);
// The map form with "id": "id" first, then the stored map's keys in their order.
nlohmann::ordered_json withId(const std::optional<QString>& id, const nlohmann::ordered_json& storedMap);

} // namespace quillmere
