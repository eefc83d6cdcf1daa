/*
 * Checks the record types' two JSON forms and how they report errors. The stored form from toJson
 * is converted to typed fields and read back with fromSnapshot. The map form (curriculumToJson,
 * unitToJson, lessonToJson, docToJson, or User::toJson) is the stored form with a leading "id",
 * and is read with fromMap. Helpers build filled-in sample records, wrap a plain map as a
 * StoredDocument, and overwrite or remove one typed field by dotted path. Data rows can then check
 * that each unreadable or missing required field throws RecordFormatError naming that field and
 * the record's collection and id.
 */
#include "backend/firestore_value.h"
#include "backend/service_error.h"
#include "models/app_version_model.h"
#include "models/curriculum_model.h"
#include "models/document_model.h"
#include "models/lesson_model.h"
#include "models/unit_model.h"
#include "models/user_model.h"

#include <QtTest>
#include <functional>

// ordered_json must be a registered metatype to serve as a test data column. It keeps key order,
// which the key-order checks rely on.
Q_DECLARE_METATYPE(nlohmann::ordered_json)

using namespace quillmere;
using nlohmann::ordered_json;

namespace {

// Returns the top-level keys in the map's own order, so comparing the lists checks order as well
// as membership.
QStringList keysOf(const ordered_json& map) {
    QStringList keys;
    for (const auto& [key, value] : map.items()) {
        keys.append(QString::fromStdString(key));
    }
    return keys;
}

// Builds a StoredDocument as a read from the store would give it: collection, id, a full resource
// name ending in collection/id, and the plain map converted to typed fields. The error-message
// check below looks for collection/id, which both the fields and the name carry here.
StoredDocument snapshotOf(const QString& collection, const QString& id, const ordered_json& plainFields) {
    StoredDocument snapshot;
    snapshot.collection = collection;
    snapshot.id = id;
    snapshot.name = QStringLiteral("projects/p/databases/(default)/documents/%1/%2").arg(collection, id);
    snapshot.fields = toTypedFields(plainFields);
    return snapshot;
}

// Every listed field gets a value, so a round trip that dropped one would show. units is not set
// here, and the stored map holds it as an empty list.
Curriculum sampleCurriculum() {
    Curriculum curriculum;
    curriculum.id = QStringLiteral("c1");
    curriculum.name = QStringLiteral("Walking with Jesus");
    curriculum.grade = QStringLiteral("1st Grade");
    curriculum.type = QStringLiteral("Sunday School Curriculum");
    curriculum.objectives = {QStringLiteral("o1"), QStringLiteral("o2"), QStringLiteral("o3"),
                             QStringLiteral("o4"), QStringLiteral("o5"), QStringLiteral("o6")};
    curriculum.methods = QStringLiteral("Stories");
    curriculum.characteristics = {QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")};
    curriculum.memorizations = QStringLiteral("Psalm 23");
    curriculum.lastUpdatedBy = QStringLiteral("u1");
    curriculum.lastUpdatedAt = QStringLiteral("Mon, Dec 14, 2026");
    curriculum.color = QStringLiteral("#ff6e9dd0");
    return curriculum;
}

Unit sampleUnit() {
    Unit unit;
    unit.id = QStringLiteral("n1");
    unit.number = QStringLiteral("10");
    unit.name = QStringLiteral("Creation");
    unit.type = QStringLiteral("Normal Unit");
    unit.curriculumId = QStringLiteral("c1");
    // An empty description is kept as a value, and the round trips compare it like any other
    // field.
    unit.description = QString();
    unit.lastUpdatedBy = QStringLiteral("u1");
    unit.lastUpdatedAt = QStringLiteral("Tue, Dec 15, 2026");
    return unit;
}

Lesson sampleLesson() {
    Lesson lesson;
    lesson.id = QStringLiteral("l1");
    lesson.title = QStringLiteral("The first day");
    lesson.type = QStringLiteral("Normal Lesson");
    lesson.number = QStringLiteral("2");
    lesson.unitId = QStringLiteral("n1");
    // The four entries fill the servantPreparation block in the key order verseReferences,
    // churchFathers, reflection, prayer. So "r" is the reflection and "p" the prayer.
    lesson.servantPreparation = {QStringLiteral("Gen 1"), QStringLiteral("St. Basil"), QStringLiteral("r"),
                                 QStringLiteral("p")};
    // The eight entries fill lessonPreparation in the key order checked in
    // lessonBlocksKeepTheirKeyOrder, ending with verseToRemember.
    lesson.lessonPreparation = {QStringLiteral("know"),  QStringLiteral("song"),   QStringLiteral("intro"),
                                QStringLiteral("words"), QStringLiteral("plan"),   QStringLiteral("body"),
                                QStringLiteral("end"),   QStringLiteral("Gen 1:1")};
    lesson.homeActivities = QStringLiteral("Draw the light");
    lesson.lastUpdatedBy = QStringLiteral("u1");
    lesson.lastUpdatedAt = QStringLiteral("Wed, Dec 16, 2026");
    return lesson;
}

Document sampleDocument() {
    Document document;
    document.id = QStringLiteral("d1");
    document.name = QStringLiteral("Poster");
    document.type = QStringLiteral("PDF");
    document.docRefSubType = QStringLiteral("printables");
    document.refType = QStringLiteral("lesson");
    document.refId = QStringLiteral("l1");
    document.link = QStringLiteral("https://example.org/poster.pdf");
    document.docStatus = QStringLiteral("active");
    document.lastUpdatedBy = QStringLiteral("u1");
    document.lastUpdatedAt = QStringLiteral("Thu, Dec 17, 2026");
    return document;
}

// Reads a stored record of the named kind, for table rows that cover all record types.
using SnapshotReader = std::function<void(const StoredDocument&)>;
// Any collection not named here, such as Users, gets the user reader. The readers discard the
// record, since only whether reading throws matters.
SnapshotReader readerFor(const QString& collection) {
    if (collection == u"Curricula") {
        return [](const StoredDocument& s) {
            Curriculum::fromSnapshot(s);
        };
    }
    if (collection == u"Units") {
        return [](const StoredDocument& s) {
            Unit::fromSnapshot(s);
        };
    }
    if (collection == u"Lessons") {
        return [](const StoredDocument& s) {
            Lesson::fromSnapshot(s);
        };
    }
    if (collection == u"Documents") {
        return [](const StoredDocument& s) {
            Document::fromSnapshot(s);
        };
    }
    if (collection == u"AppVersion") {
        return [](const StoredDocument& s) {
            AppVersion::fromSnapshot(s);
        };
    }
    return [](const StoredDocument& s) {
        User::fromSnapshot(s);
    };
}

// Gives a readable stored map for each collection; as in readerFor, anything unnamed gets a user
// map. The AppVersion and user maps are written by hand, with only version, or name and email.
ordered_json storedMapFor(const QString& collection) {
    if (collection == u"Curricula") {
        return sampleCurriculum().toJson();
    }
    if (collection == u"Units") {
        return sampleUnit().toJson();
    }
    if (collection == u"Lessons") {
        return sampleLesson().toJson();
    }
    if (collection == u"Documents") {
        return sampleDocument().toJson();
    }
    if (collection == u"AppVersion") {
        return {{"version", "1.2.15"}};
    }
    return {{"name", "Mary"}, {"email", "mary@example.org"}};
}

// Replaces (or, with a null `typed`, removes) the value at a dotted path of typed fields.
void setTypedField(ordered_json& fields, const QString& path, const ordered_json& typed) {
    // Every part but the last walks into that key's mapValue.fields, so servantPreparation.prayer
    // lands inside the typed servantPreparation map. operator[] creates any level that is missing.
    // A null typed value erases the last key, which is how the data rows remove a field.
    const QStringList parts = path.split(u'.');
    ordered_json* map = &fields;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        map = &(*map)[parts[i].toStdString()]["mapValue"]["fields"];
    }
    if (typed.is_null()) {
        map->erase(parts.last().toStdString());
    } else {
        (*map)[parts.last().toStdString()] = typed;
    }
}

} // namespace

class RecordsTest : public QObject {
    Q_OBJECT

private slots:
    // Lists each record type's stored keys in the exact order toJson writes them. The curriculum
    // has units even though the sample never sets it.
    void storedMapAndMapFormKeys_data() {
        QTest::addColumn<ordered_json>("storedMap");
        QTest::addColumn<ordered_json>("mapForm");
        QTest::addColumn<QStringList>("storedKeys");

        const Curriculum curriculum = sampleCurriculum();
        QTest::newRow("curriculum") << curriculum.toJson() << curriculum.curriculumToJson()
                                    << QStringList{"name",          "grade",   "type",
                                                   "objectives",    "methods", "characteristics",
                                                   "memorizations", "units",   "lastUpdatedBy",
                                                   "lastUpdatedAt", "color"};
        const Unit unit = sampleUnit();
        QTest::newRow("unit") << unit.toJson() << unit.unitToJson()
                              << QStringList{"number",      "name",          "type",         "curriculumId",
                                             "description", "lastUpdatedBy", "lastUpdatedAt"};
        const Lesson lesson = sampleLesson();
        QTest::newRow("lesson") << lesson.toJson() << lesson.lessonToJson()
                                << QStringList{"title",
                                               "type",
                                               "number",
                                               "unitId",
                                               "servantPreparation",
                                               "lessonPreparation",
                                               "homeActivities",
                                               "lastUpdatedBy",
                                               "lastUpdatedAt"};
        const Document document = sampleDocument();
        QTest::newRow("document") << document.toJson() << document.docToJson()
                                  << QStringList{"name",      "type",          "docRefSubType",
                                                 "refType",   "refId",         "link",
                                                 "docStatus", "lastUpdatedBy", "lastUpdatedAt"};
    }

    void storedMapAndMapFormKeys() {
        QFETCH(ordered_json, storedMap);
        QFETCH(ordered_json, mapForm);
        QFETCH(QStringList, storedKeys);

        QCOMPARE(keysOf(storedMap), storedKeys);
        // The map form is the stored map with "id" put first, a text for a record that has one,
        // and the same values under every other key.
        QCOMPARE(keysOf(mapForm), QStringList{"id"} + storedKeys);
        QVERIFY(mapForm.at("id").is_string());
        for (const QString& key : storedKeys) {
            QCOMPARE(mapForm.at(key.toStdString()), storedMap.at(key.toStdString()));
        }
    }

    // The two lesson blocks are nested maps, and their inner keys keep a fixed order too.
    void lessonBlocksKeepTheirKeyOrder() {
        const ordered_json stored = sampleLesson().toJson();
        QCOMPARE(keysOf(stored.at("servantPreparation")),
                 (QStringList{"verseReferences", "churchFathers", "reflection", "prayer"}));
        QCOMPARE(keysOf(stored.at("lessonPreparation")),
                 (QStringList{"objectives", "song", "introduction", "vocabulary", "planAndMaterials",
                              "lessonBody", "conclusion", "verseToRemember"}));
    }

    // A curriculum not yet saved has no id, so its stored map leaves the key out and keeps 11
    // keys, while the map form still has "id" as null. A reset text such as methods is written as
    // null rather than dropped.
    void curriculumBuiltForSavingHasNoId() {
        Curriculum curriculum = sampleCurriculum();
        curriculum.id.reset();
        curriculum.methods.reset();

        const ordered_json stored = curriculum.toJson();
        QCOMPARE(stored.size(), std::size_t(11));
        QVERIFY(!stored.contains("id"));
        QVERIFY(stored.at("methods").is_null());
        QCOMPARE(stored.at("units"), ordered_json::array());
        QVERIFY(curriculum.curriculumToJson().at("id").is_null());
    }

    void userMapForm() {
        // A user without a name still writes the name key, as null, and fromMap reads that null
        // back as absent, so the records compare equal.
        const User user{QStringLiteral("u1"), std::nullopt, QStringLiteral("mary@example.org")};
        const ordered_json map = user.toJson();
        QCOMPARE(keysOf(map), (QStringList{"id", "name", "email"}));
        QVERIFY(map.at("name").is_null());
        QCOMPARE(User::fromMap(map), user);
    }

    // Each record survives both paths: the stored map through typed fields and fromSnapshot, and
    // the map form through fromMap.
    void recordsSurviveBothForms() {
        const Curriculum curriculum = sampleCurriculum();
        QCOMPARE(Curriculum::fromSnapshot(snapshotOf("Curricula", "c1", curriculum.toJson())), curriculum);
        QCOMPARE(Curriculum::fromMap(curriculum.curriculumToJson()), curriculum);

        const Unit unit = sampleUnit();
        QCOMPARE(Unit::fromSnapshot(snapshotOf("Units", "n1", unit.toJson())), unit);
        QCOMPARE(Unit::fromMap(unit.unitToJson()), unit);

        const Lesson lesson = sampleLesson();
        QCOMPARE(Lesson::fromSnapshot(snapshotOf("Lessons", "l1", lesson.toJson())), lesson);
        QCOMPARE(Lesson::fromMap(lesson.lessonToJson()), lesson);

        const Document document = sampleDocument();
        QCOMPARE(Document::fromSnapshot(snapshotOf("Documents", "d1", document.toJson())), document);
        QCOMPARE(Document::fromMap(document.docToJson()), document);
    }

    // A stored null and a missing key both read as an absent text rather than an error.
    void nullAndMissingTextsReadAsAbsent() {
        ordered_json stored = sampleDocument().toJson();
        stored["link"] = nullptr;
        stored.erase("docStatus");
        const Document document = Document::fromSnapshot(snapshotOf("Documents", "d1", stored));
        QVERIFY(!document.link.has_value());
        QVERIFY(!document.docStatus.has_value());
        QCOMPARE(document.name, std::optional<QString>(QStringLiteral("Poster")));

        // An empty text is a value, not an absence.
        stored["name"] = "";
        QCOMPARE(Document::fromSnapshot(snapshotOf("Documents", "d1", stored)).name,
                 std::optional<QString>(QString()));
    }

    // A missing key inside a lesson block reads as absent, whereas a missing whole block is an
    // error, as the failure rows show.
    void lessonWithoutPrayerReadsAbsentPrayer() {
        ordered_json stored = sampleLesson().toJson();
        stored["servantPreparation"].erase("prayer");
        const Lesson lesson = Lesson::fromSnapshot(snapshotOf("Lessons", "l1", stored));
        QVERIFY(!lesson.servantPreparation.prayer.has_value());
        QCOMPARE(lesson.servantPreparation.reflection, std::optional<QString>(QStringLiteral("r")));
    }

    // Each row starts from a readable record and breaks one field. It gives a wrong kind, a bad
    // element in a list or a malformed typed value, or, with a null typedValue, removes the field.
    // The required fields checked this way are the curriculum lists and both lesson blocks.
    void unreadableStoredRecordNamesTheField_data() {
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QString>("field");
        QTest::addColumn<ordered_json>("typedValue"); // null: the field is removed

        const ordered_json integer = {{"integerValue", "5"}};
        QTest::newRow("number as curriculum name") << "Curricula"
                                                   << "name" << integer;
        QTest::newRow("number as unit number") << "Units"
                                               << "number" << integer;
        QTest::newRow("boolean as document link") << "Documents"
                                                  << "link" << ordered_json{{"booleanValue", true}};
        QTest::newRow("timestamp as user email")
            << "Users"
            << "email" << ordered_json{{"timestampValue", "2026-12-14T10:00:00Z"}};
        QTest::newRow("number as app version") << "AppVersion"
                                               << "version" << integer;
        QTest::newRow("text as curriculum objectives") << "Curricula"
                                                       << "objectives" << ordered_json{{"stringValue", "o1"}};
        QTest::newRow("number inside curriculum characteristics")
            << "Curricula"
            << "characteristics"
            << ordered_json{{"arrayValue", {{"values", {{{"stringValue", "a"}}, integer}}}}};
        // A null element is as unreadable in the units list as a number would be.
        QTest::newRow("null inside curriculum units")
            << "Curricula"
            << "units" << ordered_json{{"arrayValue", {{"values", {{{"nullValue", nullptr}}}}}}};
        // For a field inside a block, the error names the whole dotted path.
        QTest::newRow("number in servant preparation") << "Lessons"
                                                       << "servantPreparation.prayer" << integer;
        QTest::newRow("text as lesson preparation")
            << "Lessons"
            << "lessonPreparation" << ordered_json{{"stringValue", "plan"}};
        QTest::newRow("malformed text value") << "Units"
                                              << "name" << ordered_json{{"stringValue", 7}};
        // An object whose keys name no typed kind at all.
        QTest::newRow("no typed value") << "Units"
                                        << "name" << ordered_json{{"a", 1}, {"b", 2}};
        // Removing these fields fails, unlike a missing text, which reads as absent.
        QTest::newRow("curriculum without objectives") << "Curricula"
                                                       << "objectives" << ordered_json();
        QTest::newRow("curriculum without characteristics") << "Curricula"
                                                            << "characteristics" << ordered_json();
        QTest::newRow("curriculum without units") << "Curricula"
                                                  << "units" << ordered_json();
        QTest::newRow("lesson without servant preparation") << "Lessons"
                                                            << "servantPreparation" << ordered_json();
        QTest::newRow("lesson without lesson preparation") << "Lessons"
                                                           << "lessonPreparation" << ordered_json();
    }

    void unreadableStoredRecordNamesTheField() {
        QFETCH(QString, collection);
        QFETCH(QString, field);
        QFETCH(ordered_json, typedValue);

        // The record is read once untouched, so a failure below can only come from the changed
        // field. The id rec42 must then show in the message as collection/rec42.
        StoredDocument snapshot = snapshotOf(collection, QStringLiteral("rec42"), storedMapFor(collection));
        readerFor(collection)(snapshot); // readable before the change
        setTypedField(snapshot.fields, field, typedValue);
        try {
            // QFAIL ends the test if the read returns normally. A RecordFormatError is caught and
            // checked for the field name and for the record's collection and id.
            readerFor(collection)(snapshot);
            QFAIL("the read did not fail");
        } catch (const RecordFormatError& error) {
            QCOMPARE(error.field(), field);
            const QString message = QString::fromUtf8(error.what());
            QVERIFY2(message.contains(collection + QStringLiteral("/rec42")), qPrintable(message));
        }
    }

    // The map form reports a wrong kind, a missing list, a bad list element and a non-text id by
    // key. A value that is not a map at all is reported as "(map form)".
    void unreadableMapFormNamesTheField_data() {
        QTest::addColumn<ordered_json>("mapForm");
        QTest::addColumn<QString>("field");

        ordered_json curriculum = sampleCurriculum().curriculumToJson();
        curriculum["grade"] = 1;
        QTest::newRow("number as grade") << curriculum << "grade";

        curriculum = sampleCurriculum().curriculumToJson();
        curriculum.erase("objectives");
        QTest::newRow("missing objectives") << curriculum << "objectives";

        curriculum = sampleCurriculum().curriculumToJson();
        curriculum["units"] = ordered_json::array({"u", 3});
        QTest::newRow("number in units") << curriculum << "units";

        curriculum = sampleCurriculum().curriculumToJson();
        curriculum["id"] = 12;
        QTest::newRow("number as id") << curriculum << "id";

        QTest::newRow("not a map") << ordered_json::array() << "(map form)";
    }

    void unreadableMapFormNamesTheField() {
        QFETCH(ordered_json, mapForm);
        QFETCH(QString, field);
        try {
            Curriculum::fromMap(mapForm);
            QFAIL("the read did not fail");
        } catch (const RecordFormatError& error) {
            QCOMPARE(error.field(), field);
        }
    }

    // Unlike a partial unit map, the lesson map form needs servantPreparation as a map. A text in
    // its place, or no key at all, both throw.
    void lessonMapFormNeedsItsBlocks() {
        ordered_json lesson = sampleLesson().lessonToJson();
        lesson["servantPreparation"] = "none";
        QVERIFY_THROWS_EXCEPTION(RecordFormatError, Lesson::fromMap(lesson));
        lesson.erase("servantPreparation");
        QVERIFY_THROWS_EXCEPTION(RecordFormatError, Lesson::fromMap(lesson));
    }

    void partialUnitMapReadsMissingKeysAsAbsent() {
        // The unit chooser hands on only "id", "name" and "number".
        const Unit unit = Unit::fromMap({{"id", "n1"}, {"name", "Creation"}, {"number", "3"}});
        QCOMPARE(unit.id, std::optional<QString>(QStringLiteral("n1")));
        QCOMPARE(unit.number, std::optional<QString>(QStringLiteral("3")));
        // A key left out of a unit map reads as absent, with no RecordFormatError.
        QVERIFY(!unit.curriculumId.has_value());
    }
};

QTEST_GUILESS_MAIN(RecordsTest)
#include "records_test.moc"
