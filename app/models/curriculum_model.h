#pragma once

#include "backend/firestore_client.h"

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace quillmere {

// A curriculum of one school grade, stored in "Curricula".
struct Curriculum {
    // Filled when read from the store; absent in a curriculum built for saving.
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> grade;
    std::optional<QString> type;
    QStringList objectives;
    std::optional<QString> methods;
    QStringList characteristics;
    std::optional<QString> memorizations;
    QStringList units;
    std::optional<QString> lastUpdatedBy;
    std::optional<QString> lastUpdatedAt;
    // Colour text, read with toColor (helpers/color_text.h).
    std::optional<QString> color;

    // Throw RecordFormatError for a field of the wrong kind or a missing list.
    static Curriculum fromSnapshot(const StoredDocument& snapshot);
    // Reads back curriculumToJson().
    static Curriculum fromMap(const nlohmann::ordered_json& map);

    // The stored map: the eleven fields in their fixed order, absent values as null, no "id".
    nlohmann::ordered_json toJson() const;
    // The map form with "id" first, then the stored map.
    nlohmann::ordered_json curriculumToJson() const;

    friend bool operator==(const Curriculum&, const Curriculum&) = default;
};

// All curricula that have a grade, ordered by grade text ("10th Grade" before "1st Grade").
QCoro::Task<std::vector<Curriculum>> getAllCurriculums(FirestoreClient& store);
// All curricula, counted by the store (one small answer however many there are).
QCoro::Task<qint64> numberOfCurriculums(FirestoreClient& store);
QCoro::Task<void> addCurriculum(FirestoreClient& store, Curriculum curriculum);
// Writes all eleven fields; a curriculum deleted meanwhile is created again under `id`.
QCoro::Task<void> updateCurriculum(FirestoreClient& store, QString id, Curriculum curriculum);
// Deletes the record, then starts the deletion of its documents. Its units are left to
// deleteUnitsOfDeletedCurriculum.
QCoro::Task<void> deleteCurriculum(FirestoreClient& store, QString id);

} // namespace quillmere
