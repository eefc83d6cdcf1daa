/*
 * Converts curricula between stored records, a map form that carries the id, and the map written
 * to the store, and wraps the store client's calls on the Curricula collection. Snapshots and map
 * forms go through the same field-by-field reader. Writes use toJson, which carries no id.
 */
#include "models/curriculum_model.h"

#include "models/document_model.h"
#include "models/record_fields.h"
#include "models/store_reads.h"

namespace quillmere {

using nlohmann::ordered_json;

namespace {

const QString curriculaCollection = QStringLiteral("Curricula");

// One reader serves both sources. RecordFields supplies the id and the typed fields, and throws on
// a field of the wrong kind before any curriculum is returned.
Curriculum readCurriculum(const RecordFields& fields) {
    Curriculum curriculum;
    curriculum.id = fields.recordId();
    curriculum.name = fields.text(QStringLiteral("name"));
    curriculum.grade = fields.text(QStringLiteral("grade"));
    curriculum.type = fields.text(QStringLiteral("type"));
    curriculum.objectives = fields.textList(QStringLiteral("objectives"));
    curriculum.methods = fields.text(QStringLiteral("methods"));
    curriculum.characteristics = fields.textList(QStringLiteral("characteristics"));
    curriculum.memorizations = fields.text(QStringLiteral("memorizations"));
    curriculum.units = fields.textList(QStringLiteral("units"));
    curriculum.lastUpdatedBy = fields.text(QStringLiteral("lastUpdatedBy"));
    curriculum.lastUpdatedAt = fields.text(QStringLiteral("lastUpdatedAt"));
    curriculum.color = fields.text(QStringLiteral("color"));
    return curriculum;
}

} // namespace

Curriculum Curriculum::fromSnapshot(const StoredDocument& snapshot) {
    return readCurriculum(*RecordFields::ofSnapshot(snapshot));
}

Curriculum Curriculum::fromMap(const ordered_json& map) {
    return readCurriculum(*RecordFields::ofMapForm(curriculaCollection, map));
}

ordered_json Curriculum::toJson() const {
    // ordered_json keeps insertion order, so the order of this list is the stored key order, and
    // changing it changes the written map's layout.
    return {{"name", jsonText(name)},
            {"grade", jsonText(grade)},
            {"type", jsonText(type)},
            {"objectives", jsonTextList(objectives)},
            {"methods", jsonText(methods)},
            {"characteristics", jsonTextList(characteristics)},
            {"memorizations", jsonText(memorizations)},
            {"units", jsonTextList(units)},
            {"lastUpdatedBy", jsonText(lastUpdatedBy)},
            {"lastUpdatedAt", jsonText(lastUpdatedAt)},
            {"color", jsonText(color)}};
}

ordered_json Curriculum::curriculumToJson() const {
    // withId puts the id ahead of the stored fields, which is the shape fromMap reads back.
    return withId(id, toJson());
}

QCoro::Task<std::vector<Curriculum>> getAllCurriculums(FirestoreClient& store) {
    // There are no filters, and records are ordered by the grade field as text.
    const CollectionQuery query{curriculaCollection, {}, QStringLiteral("grade")};
    co_return recordsFrom<Curriculum>(co_await store.runQuery(query));
}

QCoro::Task<qint64> numberOfCurriculums(FirestoreClient& store) {
    // The count comes from the store itself, so it does not depend on listing pages.
    co_return co_await store.countDocuments(curriculaCollection, {});
}

QCoro::Task<void> addCurriculum(FirestoreClient& store, Curriculum curriculum) {
    // curriculum.id plays no part here, since toJson leaves it out.
    co_await store.createDocument(curriculaCollection, curriculum.toJson());
}

QCoro::Task<void> updateCurriculum(FirestoreClient& store, QString id, Curriculum curriculum) {
    co_await store.updateDocument(curriculaCollection, id, curriculum.toJson());
}

QCoro::Task<void> deleteCurriculum(FirestoreClient& store, QString id) {
    // The record is deleted first. If that delete throws, the document deletions are never started
    // and the documents stay in place.
    co_await store.deleteDocument(curriculaCollection, id);
    co_await deleteDocumentsOfRefId(store, id);
}

} // namespace quillmere
