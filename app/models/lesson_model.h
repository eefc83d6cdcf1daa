#pragma once

#include "backend/firestore_client.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace quillmere {

// Material that prepares the servant who teaches the lesson; stored as the map "servantPreparation".
struct ServantPreparation {
    std::optional<QString> verseReferences;
    std::optional<QString> churchFathers;
    std::optional<QString> reflection;
    std::optional<QString> prayer;

    nlohmann::ordered_json toJson() const;
    friend bool operator==(const ServantPreparation&, const ServantPreparation&) = default;
};

// The lesson plan; stored as the map "lessonPreparation".
struct LessonPreparation {
    // One text, unlike the list of a curriculum.
    std::optional<QString> objectives;
    std::optional<QString> song;
    std::optional<QString> introduction;
    std::optional<QString> vocabulary;
    std::optional<QString> planAndMaterials;
    std::optional<QString> lessonBody;
    std::optional<QString> conclusion;
    std::optional<QString> verseToRemember;

    nlohmann::ordered_json toJson() const;
    friend bool operator==(const LessonPreparation&, const LessonPreparation&) = default;
};

// A numbered lesson of one unit, stored in "Lessons".
struct Lesson {
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<QString> type;
    std::optional<QString> number;
    std::optional<QString> unitId;
    ServantPreparation servantPreparation;
    LessonPreparation lessonPreparation;
    std::optional<QString> homeActivities;
    std::optional<QString> lastUpdatedBy;
    std::optional<QString> lastUpdatedAt;

    // Throw RecordFormatError for a field of the wrong kind or a missing block.
    static Lesson fromSnapshot(const StoredDocument& snapshot);
    // Reads back lessonToJson().
    static Lesson fromMap(const nlohmann::ordered_json& map);

    // The blocks appear as nested maps in both forms.
    nlohmann::ordered_json toJson() const;
    nlohmann::ordered_json lessonToJson() const;

    friend bool operator==(const Lesson&, const Lesson&) = default;
};

// Ordered by number text: "1", "10", "2".
QCoro::Task<std::vector<Lesson>> getAllLessonsOfUnit(FirestoreClient& store, QString unitId);
// All lessons, counted by the store.
QCoro::Task<qint64> numberOfLessons(FirestoreClient& store);
QCoro::Task<void> addLesson(FirestoreClient& store, Lesson lesson);
QCoro::Task<void> updateLesson(FirestoreClient& store, QString id, Lesson lesson);
// Deletes the record, then starts the deletion of its documents.
QCoro::Task<void> deleteLesson(FirestoreClient& store, QString id);
// Deletes the unit's lessons one after another in the order the query returned them; the first failure
// stops the loop and fails the operation.
QCoro::Task<void> deleteLessonsOfDeletedUnit(FirestoreClient& store, QString unitId);

} // namespace quillmere
