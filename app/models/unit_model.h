#pragma once

#include "backend/firestore_client.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace quillmere {

// A numbered unit of one curriculum, stored in "Units".
struct Unit {
    std::optional<QString> id;
    std::optional<QString> number;
    std::optional<QString> name;
    std::optional<QString> type;
    std::optional<QString> curriculumId;
    std::optional<QString> description;
    std::optional<QString> lastUpdatedBy;
    std::optional<QString> lastUpdatedAt;

    // Throw RecordFormatError for a field of the wrong kind.
    static Unit fromSnapshot(const StoredDocument& snapshot);
    // Reads back unitToJson(); keys it lacks read as absent.
    static Unit fromMap(const nlohmann::ordered_json& map);

    nlohmann::ordered_json toJson() const;
    nlohmann::ordered_json unitToJson() const;

    friend bool operator==(const Unit&, const Unit&) = default;
};

// Ordered by number text: "1", "10", "2".
QCoro::Task<std::vector<Unit>> getAllUnitsOfCurriculum(FirestoreClient& store, QString curriculumId);
QCoro::Task<std::vector<Unit>> getAllUnits(FirestoreClient& store);
// All units, counted by the store.
QCoro::Task<qint64> numberOfUnits(FirestoreClient& store);
QCoro::Task<void> addUnit(FirestoreClient& store, Unit unit);
QCoro::Task<void> updateUnit(FirestoreClient& store, QString id, Unit unit);
// Deletes the record, then starts the deletion of its documents, then deletes its lessons one by one.
QCoro::Task<void> deleteUnit(FirestoreClient& store, QString id);
// Returns at once. Queries the curriculum's units and, when the answer arrives, starts deleteUnit for each
// of them without waiting; failures only reach the diagnostic output.
void deleteUnitsOfDeletedCurriculum(FirestoreClient& store, QString curriculumId);

} // namespace quillmere
