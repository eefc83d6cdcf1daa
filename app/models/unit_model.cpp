/*
 * Converts units between stored records, their map form and the Unit struct, and wraps the store
 * calls on the "Units" collection in the same pattern as the lesson model. Deleting a unit awaits,
 * in order, its record, its documents and then its lessons. Deleting a curriculum's units is not
 * awaited: deleteUnitsOfDeletedCurriculum starts a detached query task, which in turn starts a
 * separate detached deleteUnit for each unit found.
 */
#include "models/unit_model.h"

#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "models/document_model.h"
#include "models/lesson_model.h"
#include "models/record_fields.h"
#include "models/store_reads.h"

namespace quillmere {

using nlohmann::ordered_json;

namespace {

const QString unitsCollection = QStringLiteral("Units");

// Every field is an optional text and a unit has no required block, so a record with none of these
// keys reads as a Unit holding only its id.
Unit readUnit(const RecordFields& fields) {
    Unit unit;
    unit.id = fields.recordId();
    unit.number = fields.text(QStringLiteral("number"));
    unit.name = fields.text(QStringLiteral("name"));
    unit.type = fields.text(QStringLiteral("type"));
    unit.curriculumId = fields.text(QStringLiteral("curriculumId"));
    unit.description = fields.text(QStringLiteral("description"));
    unit.lastUpdatedBy = fields.text(QStringLiteral("lastUpdatedBy"));
    unit.lastUpdatedAt = fields.text(QStringLiteral("lastUpdatedAt"));
    return unit;
}

// Kept in the anonymous namespace, so it is reached only through deleteUnitsOfDeletedCurriculum.
QCoro::Task<void> deleteUnitsOfCurriculum(FirestoreClient& store, QString curriculumId) {
    const CollectionQuery query{
        unitsCollection, {{QStringLiteral("curriculumId"), curriculumId}}, std::nullopt};
    const auto units = co_await store.runQuery(query);
    for (const StoredDocument& unit : units) {
        // Not awaited. A failing unit does not stop the others from being started, and this task
        // can finish before any deletion does.
        startDetached(deleteUnit(store, unit.id), logStore(),
                      QStringLiteral("Deleting unit %1").arg(unit.id));
    }
}

} // namespace

Unit Unit::fromSnapshot(const StoredDocument& snapshot) {
    return readUnit(*RecordFields::ofSnapshot(snapshot));
}

Unit Unit::fromMap(const ordered_json& map) {
    return readUnit(*RecordFields::ofMapForm(unitsCollection, map));
}

ordered_json Unit::toJson() const {
    return {{"number", jsonText(number)},
            {"name", jsonText(name)},
            {"type", jsonText(type)},
            {"curriculumId", jsonText(curriculumId)},
            {"description", jsonText(description)},
            {"lastUpdatedBy", jsonText(lastUpdatedBy)},
            {"lastUpdatedAt", jsonText(lastUpdatedAt)}};
}

ordered_json Unit::unitToJson() const {
    return withId(id, toJson());
}

QCoro::Task<std::vector<Unit>> getAllUnitsOfCurriculum(FirestoreClient& store, QString curriculumId) {
    const CollectionQuery query{
        unitsCollection, {{QStringLiteral("curriculumId"), curriculumId}}, QStringLiteral("number")};
    // The records are built only after the query returns; one malformed unit fails the whole list.
    co_return recordsFrom<Unit>(co_await store.runQuery(query));
}

QCoro::Task<std::vector<Unit>> getAllUnits(FirestoreClient& store) {
    // There is no filter, so units of every curriculum come back together, ordered only by their
    // number text.
    const CollectionQuery query{unitsCollection, {}, QStringLiteral("number")};
    co_return recordsFrom<Unit>(co_await store.runQuery(query));
}

QCoro::Task<qint64> numberOfUnits(FirestoreClient& store) {
    co_return co_await store.countDocuments(unitsCollection, {});
}

QCoro::Task<void> addUnit(FirestoreClient& store, Unit unit) {
    // toJson leaves out the id, so unit.id plays no part in the created record.
    co_await store.createDocument(unitsCollection, unit.toJson());
}

QCoro::Task<void> updateUnit(FirestoreClient& store, QString id, Unit unit) {
    co_await store.updateDocument(unitsCollection, id, unit.toJson());
}

// A failure at any step skips the later ones. For example, if deleteDocumentsOfRefId throws, the
// unit's lessons are left in place.
QCoro::Task<void> deleteUnit(FirestoreClient& store, QString id) {
    co_await store.deleteDocument(unitsCollection, id);
    co_await deleteDocumentsOfRefId(store, id);
    co_await deleteLessonsOfDeletedUnit(store, id);
}

// Returns void, so callers can neither wait for the deletion nor observe its result.
void deleteUnitsOfDeletedCurriculum(FirestoreClient& store, QString curriculumId) {
    startDetached(deleteUnitsOfCurriculum(store, curriculumId), logStore(),
                  QStringLiteral("Deleting the units of curriculum %1").arg(curriculumId));
}

} // namespace quillmere
