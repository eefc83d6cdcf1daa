/*
 * Converts lessons between stored records, their plain JSON map form and the Lesson struct, and
 * wraps the store calls that list, count, create, update and delete them. Both readers,
 * fromSnapshot and fromMap, go through readLesson over a RecordFields view, so the two forms are
 * read with the same keys and the same strictness. toJson writes the stored map without the id,
 * and lessonToJson puts "id" in front to make the map form that fromMap reads. Deleting a lesson
 * also awaits deleteDocumentsOfRefId on its id. Deleting a unit's lessons awaits each lesson's
 * deletion in turn.
 */
#include "models/lesson_model.h"

#include "models/document_model.h"
#include "models/record_fields.h"
#include "models/store_reads.h"

namespace quillmere {

using nlohmann::ordered_json;

namespace {

// Names the collection for every query and write below, and for the RecordFormatError messages
// that fromMap can raise.
const QString lessonsCollection = QStringLiteral("Lessons");

// Each text reads as absent when its key is missing or null. Any other kind throws through the
// block's reader, whose messages carry the "servantPreparation." path prefix.
ServantPreparation readServantPreparation(const RecordFields& fields) {
    ServantPreparation block;
    block.verseReferences = fields.text(QStringLiteral("verseReferences"));
    block.churchFathers = fields.text(QStringLiteral("churchFathers"));
    block.reflection = fields.text(QStringLiteral("reflection"));
    block.prayer = fields.text(QStringLiteral("prayer"));
    return block;
}

LessonPreparation readLessonPreparation(const RecordFields& fields) {
    LessonPreparation block;
    block.objectives = fields.text(QStringLiteral("objectives"));
    block.song = fields.text(QStringLiteral("song"));
    block.introduction = fields.text(QStringLiteral("introduction"));
    block.vocabulary = fields.text(QStringLiteral("vocabulary"));
    block.planAndMaterials = fields.text(QStringLiteral("planAndMaterials"));
    block.lessonBody = fields.text(QStringLiteral("lessonBody"));
    block.conclusion = fields.text(QStringLiteral("conclusion"));
    block.verseToRemember = fields.text(QStringLiteral("verseToRemember"));
    return block;
}

Lesson readLesson(const RecordFields& fields) {
    Lesson lesson;
    lesson.id = fields.recordId();
    lesson.title = fields.text(QStringLiteral("title"));
    lesson.type = fields.text(QStringLiteral("type"));
    lesson.number = fields.text(QStringLiteral("number"));
    lesson.unitId = fields.text(QStringLiteral("unitId"));
    // block() throws when the nested map is missing, so both preparation blocks are required in
    // either form, unlike the text fields. The dereference is sound because both RecordFields
    // implementations either return a new reader or throw, and never return null.
    lesson.servantPreparation = readServantPreparation(*fields.block(QStringLiteral("servantPreparation")));
    lesson.lessonPreparation = readLessonPreparation(*fields.block(QStringLiteral("lessonPreparation")));
    lesson.homeActivities = fields.text(QStringLiteral("homeActivities"));
    lesson.lastUpdatedBy = fields.text(QStringLiteral("lastUpdatedBy"));
    lesson.lastUpdatedAt = fields.text(QStringLiteral("lastUpdatedAt"));
    return lesson;
}

} // namespace

// Writes all four keys, with null for absent texts, so the nested map always has the same shape.
ordered_json ServantPreparation::toJson() const {
    return {{"verseReferences", jsonText(verseReferences)},
            {"churchFathers", jsonText(churchFathers)},
            {"reflection", jsonText(reflection)},
            {"prayer", jsonText(prayer)}};
}

ordered_json LessonPreparation::toJson() const {
    return {{"objectives", jsonText(objectives)},
            {"song", jsonText(song)},
            {"introduction", jsonText(introduction)},
            {"vocabulary", jsonText(vocabulary)},
            {"planAndMaterials", jsonText(planAndMaterials)},
            {"lessonBody", jsonText(lessonBody)},
            {"conclusion", jsonText(conclusion)},
            {"verseToRemember", jsonText(verseToRemember)}};
}

// The id comes from the snapshot's document id, not from a field of the record.
Lesson Lesson::fromSnapshot(const StoredDocument& snapshot) {
    return readLesson(*RecordFields::ofSnapshot(snapshot));
}

// The id comes from the map's "id" key. Nested blocks inherit it, so their error messages name the
// same record.
Lesson Lesson::fromMap(const ordered_json& map) {
    return readLesson(*RecordFields::ofMapForm(lessonsCollection, map));
}

// The id is left out: updateLesson passes it to the store separately, and addLesson sends none.
ordered_json Lesson::toJson() const {
    return {{"title", jsonText(title)},
            {"type", jsonText(type)},
            {"number", jsonText(number)},
            {"unitId", jsonText(unitId)},
            {"servantPreparation", servantPreparation.toJson()},
            {"lessonPreparation", lessonPreparation.toJson()},
            {"homeActivities", jsonText(homeActivities)},
            {"lastUpdatedBy", jsonText(lastUpdatedBy)},
            {"lastUpdatedAt", jsonText(lastUpdatedAt)}};
}

// The result has "id" followed by the toJson keys, so fromMap turns it back into an equal Lesson,
// blocks included.
ordered_json Lesson::lessonToJson() const {
    return withId(id, toJson());
}

QCoro::Task<std::vector<Lesson>> getAllLessonsOfUnit(FirestoreClient& store, QString unitId) {
    const CollectionQuery query{
        lessonsCollection, {{QStringLiteral("unitId"), unitId}}, QStringLiteral("number")};
    // The records are built only after the whole query has returned, so one malformed lesson
    // throws RecordFormatError out of this task rather than being skipped.
    co_return recordsFrom<Lesson>(co_await store.runQuery(query));
}

QCoro::Task<qint64> numberOfLessons(FirestoreClient& store) {
    co_return co_await store.countDocuments(lessonsCollection, {});
}

QCoro::Task<void> addLesson(FirestoreClient& store, Lesson lesson) {
    // lesson.id is ignored because toJson never writes it; the new record's id is not returned
    // here.
    co_await store.createDocument(lessonsCollection, lesson.toJson());
}

QCoro::Task<void> updateLesson(FirestoreClient& store, QString id, Lesson lesson) {
    // The id argument, not lesson.id, selects the record. lastUpdatedBy and lastUpdatedAt are
    // written exactly as the caller set them.
    co_await store.updateDocument(lessonsCollection, id, lesson.toJson());
}

QCoro::Task<void> deleteLesson(FirestoreClient& store, QString id) {
    // The record is deleted first. If that throws, deleteDocumentsOfRefId is never reached.
    co_await store.deleteDocument(lessonsCollection, id);
    co_await deleteDocumentsOfRefId(store, id);
}

QCoro::Task<void> deleteLessonsOfDeletedUnit(FirestoreClient& store, QString unitId) {
    // No sort key is given, because the lessons are only deleted.
    const CollectionQuery query{lessonsCollection, {{QStringLiteral("unitId"), unitId}}, std::nullopt};
    const auto lessons = co_await store.runQuery(query);
    for (const StoredDocument& lesson : lessons) {
        // Each deletion is awaited before the next one starts, so lessons deleted before a failure
        // stay deleted and the later ones remain.
        co_await deleteLesson(store, lesson.id);
    }
}

} // namespace quillmere
