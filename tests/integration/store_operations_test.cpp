/*
 * Exercises the store functions for curricula, units, lessons, documents, users and the app
 * version against the local content fixture's server, through a network manager that records
 * requests and can refuse or spoil them. init signs the fixture's provider in and then clears the
 * record, so request counts in each test cover only that test's calls. Tests seed collections with
 * importCollection and read the server's state back with storedIds and storedFields, apart from
 * the client under test. They cover result order, paging, counts, writes, cascading deletions,
 * link integrity checks, token refresh and failure reporting.
 */
#include "backend/firestore_value.h"
#include "backend/service_error.h"
#include "link_server.h"
#include "models/app_version_model.h"
#include "models/curriculum_model.h"
#include "models/document_model.h"
#include "models/lesson_model.h"
#include "models/unit_model.h"
#include "models/user_model.h"
#include "recording_network.h"
#include "test_support.h"

#include <QUrlQuery>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <vector>

using namespace quillmere;
using namespace quillmere::test;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Shapes one record as the server import expects, with its id and its fields under "data"; the
// ordered map becomes a plain json.
json entry(const QString& id, const ordered_json& storedMap) {
    return {{"id", id.toStdString()}, {"data", json(storedMap)}};
}

// Every field except grade is fixed, so the ordering tests turn on the grade alone.
Curriculum curriculumOfGrade(const std::optional<QString>& grade) {
    Curriculum curriculum;
    curriculum.name = QStringLiteral("Curriculum");
    curriculum.grade = grade;
    curriculum.type = QStringLiteral("Sunday School Curriculum");
    curriculum.objectives = {QStringLiteral("o1"), QStringLiteral("o2")};
    curriculum.characteristics = {QStringLiteral("c1")};
    curriculum.color = QStringLiteral("#ff3e1b14");
    return curriculum;
}

// The number is text, so ordering follows text and not numeric value.
Unit unitOf(const QString& curriculumId, const QString& number) {
    Unit unit;
    unit.number = number;
    unit.name = QStringLiteral("Unit ") + number;
    unit.type = QStringLiteral("Normal Unit");
    unit.curriculumId = curriculumId;
    return unit;
}

Lesson lessonOf(const QString& unitId, const QString& number) {
    Lesson lesson;
    lesson.title = QStringLiteral("Lesson ") + number;
    lesson.type = QStringLiteral("Normal Lesson");
    lesson.number = number;
    lesson.unitId = unitId;
    // A nested field, set so a read can be shown to keep it.
    lesson.servantPreparation.prayer = QStringLiteral("Amen");
    return lesson;
}

// Documents are active by default; the integrity tests change the link and the status.
Document documentOf(const QString& refType, const QString& refId, const QString& name,
                    const QString& link = QStringLiteral("https://example.org/file.pdf")) {
    Document document;
    document.name = name;
    document.type = QStringLiteral("PDF");
    document.docRefSubType = QStringLiteral("downloadables");
    document.refType = refType;
    document.refId = refId;
    document.link = link;
    document.docStatus = DocStatus::active;
    document.lastUpdatedBy = QStringLiteral("someone");
    document.lastUpdatedAt = QStringLiteral("Mon, Dec 14, 2026");
    return document;
}

template <typename Record>
QStringList fieldOf(const std::vector<Record>& records, std::optional<QString> Record::*field) {
    QStringList values;
    for (const Record& record : records) {
        // Absent values show as "<absent>", so a missing field stays visible in list comparisons
        // instead of being dropped.
        values.append((record.*field).value_or(QStringLiteral("<absent>")));
    }
    return values;
}

} // namespace

class StoreOperationsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fixture = std::make_unique<LocalContentFixture>();
        m_network = std::make_unique<RecordingNetworkAccessManager>();
        m_account = std::make_unique<AccountClient>(*m_network, m_fixture->endpoints());
        m_store = std::make_unique<FirestoreClient>(*m_network, m_fixture->endpoints(), *m_account);
        // Signs in once per test so m_store has a token to send.
        await(m_account->signInWithPassword(QString::fromLatin1(LocalContentFixture::providerEmail),
                                            QString::fromLatin1(LocalContentFixture::providerPassword)));
        // The sign-in requests are dropped from the record, so targetsOf sees only the test's own
        // requests.
        m_network->clearSent();
    }

    void cleanup() {
        // Steps that were started and not awaited must be over before their clients go.
        QTRY_VERIFY(m_network->idle());
        // Resets in the reverse of construction: the store before the account it was built with,
        // both before the network they use, and the fixture last.
        m_store.reset();
        m_account.reset();
        m_network.reset();
        m_fixture.reset();
    }

    void curriculaComeOrderedByGradeText() {
        importCollection("Curricula", {entry("a", curriculumOfGrade(QStringLiteral("Pre-k")).toJson()),
                                       entry("b", curriculumOfGrade(QStringLiteral("Kindergarten")).toJson()),
                                       entry("c", curriculumOfGrade(QStringLiteral("1st Grade")).toJson()),
                                       entry("d", curriculumOfGrade(QStringLiteral("10th Grade")).toJson()),
                                       entry("e", curriculumOfGrade(std::nullopt).toJson())});
        // A curriculum stored without any "grade" field at all (not even null).
        json withoutGrade = entry("f", curriculumOfGrade(std::nullopt).toJson());
        // Erasing the key, unlike the null that the model writes, leaves the record without the
        // field.
        withoutGrade["data"].erase("grade");
        importCollection("Curricula", {withoutGrade});

        const auto curricula = await(getAllCurriculums(*m_store));
        // A null grade sorts before every text; a missing one is left out.
        QCOMPARE(fieldOf(curricula, &Curriculum::grade),
                 (QStringList{"<absent>", "10th Grade", "1st Grade", "Kindergarten", "Pre-k"}));
        // As text, "10th Grade" comes before "1st Grade" because '0' sorts before 's', and
        // "Kindergarten" comes before "Pre-k". The null-graded e leads and f is missing.
        QCOMPARE(fieldOf(curricula, &Curriculum::id), (QStringList{"e", "d", "c", "b", "a"}));
        // The count still includes f, the record the ordered read left out: 6 counted against 5
        // listed.
        QCOMPARE(await(numberOfCurriculums(*m_store)), qint64(6));
    }

    void unitsAndLessonsComeOrderedByNumberText() {
        importCollection("Units",
                         {entry("u1", unitOf("c1", "2").toJson()), entry("u2", unitOf("c1", "10").toJson()),
                          entry("u3", unitOf("c1", "1").toJson()), entry("u4", unitOf("c2", "3").toJson())});
        importCollection("Lessons", {entry("l1", lessonOf("u1", "10").toJson()),
                                     entry("l2", lessonOf("u1", "2").toJson()),
                                     entry("l3", lessonOf("u1", "1").toJson()),
                                     entry("l4", lessonOf("u2", "1").toJson())});

        // The filter is c1, so u4 is left out; "10" falls between "1" and "2" as text.
        QCOMPARE(fieldOf(await(getAllUnitsOfCurriculum(*m_store, "c1")), &Unit::number),
                 (QStringList{"1", "10", "2"}));
        // Without a filter, u4's "3" sorts last.
        QCOMPARE(fieldOf(await(getAllUnits(*m_store)), &Unit::number), (QStringList{"1", "10", "2", "3"}));
        const auto lessons = await(getAllLessonsOfUnit(*m_store, "u1"));
        QCOMPARE(fieldOf(lessons, &Lesson::number), (QStringList{"1", "10", "2"}));
        // The nested prayer survives the read.
        QCOMPARE(lessons.front().servantPreparation.prayer, std::optional<QString>(QStringLiteral("Amen")));
        QCOMPARE(await(numberOfUnits(*m_store)), qint64(4));
        QCOMPARE(await(numberOfLessons(*m_store)), qint64(4));
    }

    void documentsOfARecordAndOfAReferenceType() {
        importCollection("Documents", {entry("d1", documentOf("lesson", "x1", "b").toJson()),
                                       entry("d2", documentOf("lesson", "x1", "A").toJson()),
                                       entry("d3", documentOf("lesson", "x1", "a").toJson()),
                                       entry("d4", documentOf("unit", "x1", "c").toJson()),
                                       entry("d5", documentOf("lesson", "x2", "B").toJson())});

        // Upper case before lower case; both filters must hold.
        QCOMPARE(fieldOf(await(getAllDocumentsOfRef(*m_store, "lesson", "x1")), &Document::name),
                 (QStringList{"A", "a", "b"}));
        // Only the reference type filters here, so d5's "B" joins the list while d4, a unit
        // document, stays out.
        QCOMPARE(fieldOf(await(getAllDocumentsOfRefType(*m_store, "lesson")), &Document::name),
                 (QStringList{"A", "B", "a", "b"}));
        QCOMPARE(await(numberOfDocumentsOfRefType(*m_store, "lesson")), qint64(4));
        // A type with no documents counts zero rather than failing.
        QCOMPARE(await(numberOfDocumentsOfRefType(*m_store, "curriculum")), qint64(0));
        // The unfiltered read comes back in id order.
        QCOMPARE(fieldOf(await(getAllDocuments(*m_store)), &Document::id),
                 (QStringList{"d1", "d2", "d3", "d4", "d5"}));
    }

    void countsAndWholeStoreReadsGoPastOnePage() {
        std::vector<json> lessons;
        std::vector<json> documents;
        for (int i = 0; i < 1030; ++i) {
            // Four-digit zero padding keeps text order equal to creation order, so the first and
            // last ids are d0000 and d1029.
            const QString suffix = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            lessons.push_back(entry("l" + suffix, lessonOf("u1", QString::number(i)).toJson()));
            documents.push_back(
                entry("d" + suffix, documentOf("lesson", "l" + suffix, "doc " + suffix).toJson()));
        }
        importCollection("Lessons", lessons);
        importCollection("Documents", documents);

        m_network->clearSent();
        QCOMPARE(await(numberOfLessons(*m_store)), qint64(1030));
        // One count request, not a listing.
        QCOMPARE(m_network->targetsOf("GET"), QStringList());
        QCOMPARE(m_network->targetsOf("POST").size(), 1);
        // The whole-store document read goes on past the first page.
        const auto listed = await(getAllDocuments(*m_store));
        // All 1030 records are returned.
        QCOMPARE(listed.size(), std::size_t(1030));
        QCOMPARE(listed.front().id, std::optional<QString>(QStringLiteral("d0000")));
        QCOMPARE(listed.back().id, std::optional<QString>(QStringLiteral("d1029")));
        // Queries and counts have no cap; a count reads no documents.
        QCOMPARE(await(numberOfDocumentsOfRefType(*m_store, "lesson")), qint64(1030));
        QCOMPARE(await(getAllLessonsOfUnit(*m_store, "u1")).size(), std::size_t(1030));
    }

    void addWritesTheStoredMapUnderAStoreChosenId() {
        Curriculum curriculum = curriculumOfGrade(QStringLiteral("2nd Grade"));
        // Clearing methods checks that an empty field is still written: it is stored as null, not
        // left out.
        curriculum.methods.reset();
        await(addCurriculum(*m_store, curriculum));

        const QStringList ids = storedIds("Curricula");
        QCOMPARE(ids.size(), 1);
        // The store chose the id; the test checks only its length of 20.
        QCOMPARE(ids.front().size(), 20);
        QCOMPARE(storedFields("Curricula", ids.front()), json(curriculum.toJson()));
        QVERIFY(storedFields("Curricula", ids.front()).at("methods").is_null());
        // A single POST goes to the collection, with no id in the path.
        QCOMPARE(m_network->targetsOf("POST"), QStringList{"documents/Curricula"});
    }

    void updateWritesEveryFieldAndKeepsOthers() {
        ordered_json stored = curriculumOfGrade(QStringLiteral("1st Grade")).toJson();
        // A field the model does not know must survive the update.
        stored["legacyField"] = "kept";
        importCollection("Curricula", {entry("c1", stored)});

        Curriculum changed = curriculumOfGrade(QStringLiteral("3rd Grade"));
        // The cleared color is written too, as the model's map carries it, because update sends
        // every field.
        changed.color.reset();
        changed.lastUpdatedBy = QStringLiteral("u9");
        await(updateCurriculum(*m_store, "c1", changed));

        ordered_json expected = changed.toJson();
        expected["legacyField"] = "kept";
        // The expected result is the changed map plus the kept legacy field.
        QCOMPARE(storedFields("Curricula", "c1"), json(expected));
    }

    void updateRecreatesADeletedRecord() {
        importCollection("Units", {entry("u1", unitOf("c1", "1").toJson())});
        await(deleteUnit(*m_store, "u1"));
        // The unit is gone before the update.
        QVERIFY(storedIds("Units").isEmpty());

        const Unit unit = unitOf("c1", "4");
        // Updating the deleted id recreates the record under that id rather than failing.
        await(updateUnit(*m_store, "u1", unit));
        QCOMPARE(storedIds("Units"), QStringList{"u1"});
        QCOMPARE(storedFields("Units", "u1"), json(unit.toJson()));
    }

    void updateUserNameWritesOnlyTheName() {
        const QString id = m_fixture->providerId();
        // Only the name changes; the lookup shows the id and e-mail unchanged.
        await(updateUserName(*m_store, id, QStringLiteral("New Name")));
        const User user =
            await(getUserByEmail(*m_store, QString::fromLatin1(LocalContentFixture::providerEmail)));
        QCOMPARE(user.id, std::optional<QString>(id));
        QCOMPARE(user.name, std::optional<QString>(QStringLiteral("New Name")));
        QCOMPARE(user.email, std::optional<QString>(QString::fromLatin1(LocalContentFixture::providerEmail)));
    }

    void usersAreFoundByTheirExactEmail() {
        // Two records whose e-mails differ only in letter case.
        importCollection("Users", {entry("a-first", {{"name", "Anna"}, {"email", "anna@example.org"}}),
                                   entry("b-second", {{"name", "Anna Two"}, {"email", "Anna@example.org"}})});

        const User anna = await(getUserByEmail(*m_store, QStringLiteral("anna@example.org")));
        QCOMPARE(anna.id, std::optional<QString>(QStringLiteral("a-first")));
        QCOMPARE(anna.name, std::optional<QString>(QStringLiteral("Anna")));
        try {
            // An e-mail that matches neither record exactly gives NOT_FOUND.
            await(getUserByEmail(*m_store, QStringLiteral("ANNA@example.org")));
            QFAIL("a user was found for an e-mail that differs in letter case");
        } catch (const StoreError& error) {
            QCOMPARE(error.status(), QStringLiteral("NOT_FOUND"));
        }

        const auto users = await(getAllUsers(*m_store));
        // The two imported users plus the fixture's provider.
        QCOMPARE(users.size(), std::size_t(3));
        QVERIFY(std::find(users.cbegin(), users.cend(), anna) != users.cend());
    }

    void appVersionIsTheFirstListedRecords() {
        try {
            // An empty collection gives NOT_FOUND rather than an empty version.
            await(getAppVersion(*m_store));
            QFAIL("an empty AppVersion collection gave a version");
        } catch (const StoreError& error) {
            QCOMPARE(error.status(), QStringLiteral("NOT_FOUND"));
        }

        // The version of "a", which is listed before "b", is returned even though "b" was imported
        // first.
        importCollection("AppVersion",
                         {entry("b", {{"version", "9.9.9"}}), entry("a", {{"version", "1.2.16+14"}})});
        QCOMPARE(await(getAppVersion(*m_store)), std::optional<QString>(QStringLiteral("1.2.16+14")));

        // Importing "a" again replaces it with a record that has no version, and the first listed
        // record then yields an empty result rather than b's version.
        importCollection("AppVersion", {entry("a", {{"note", "no version here"}})});
        QCOMPARE(await(getAppVersion(*m_store)), std::optional<QString>());
    }

    void oneUnreadableRecordFailsTheWholeRead() {
        ordered_json broken = curriculumOfGrade(QStringLiteral("2nd Grade")).toJson();
        // A string where a list is expected.
        broken["objectives"] = "not a list";
        importCollection("Curricula", {entry("good", curriculumOfGrade(QStringLiteral("1st Grade")).toJson()),
                                       entry("broken", broken)});
        try {
            // The good record does not save the read, and the error names the bad field.
            await(getAllCurriculums(*m_store));
            QFAIL("the read did not fail");
        } catch (const RecordFormatError& error) {
            QCOMPARE(error.field(), QStringLiteral("objectives"));
        }
    }

    void deletingAUnitRemovesItsLessonsAndDocumentsInOrder() {
        importCollection("Units",
                         {entry("u1", unitOf("c1", "1").toJson()), entry("u2", unitOf("c1", "2").toJson())});
        importCollection("Lessons", {entry("l1", lessonOf("u1", "1").toJson()),
                                     entry("l2", lessonOf("u1", "2").toJson()),
                                     entry("l9", lessonOf("u2", "1").toJson())});
        importCollection("Documents", {entry("du1", documentOf("unit", "u1", "x").toJson()),
                                       entry("du2", documentOf("unit", "u1", "y").toJson()),
                                       entry("dl1", documentOf("lesson", "l1", "x").toJson()),
                                       entry("dl2", documentOf("lesson", "l2", "x").toJson()),
                                       entry("dl9", documentOf("lesson", "l9", "x").toJson())});

        await(deleteUnit(*m_store, "u1"));

        // Deletions run in order: the unit, its documents, then each lesson followed by that
        // lesson's documents.
        QCOMPARE(m_network->targetsOf("DELETE"),
                 (QStringList{"Units/u1", "Documents/du1", "Documents/du2", "Lessons/l1", "Documents/dl1",
                              "Lessons/l2", "Documents/dl2"}));
        // Document deletions are started, not awaited: they finish on their own.
        QTRY_COMPARE(storedIds("Documents"), QStringList{"dl9"});
        // The units and lessons of u2 are untouched.
        QCOMPARE(storedIds("Units"), QStringList{"u2"});
        QCOMPARE(storedIds("Lessons"), QStringList{"l9"});
    }

    void deletingACurriculumLeavesItsUnitsToTheirOwnCascade() {
        importCollection("Curricula", {entry("c1", curriculumOfGrade(QStringLiteral("1st Grade")).toJson()),
                                       entry("c2", curriculumOfGrade(QStringLiteral("2nd Grade")).toJson())});
        importCollection("Units",
                         {entry("u1", unitOf("c1", "1").toJson()), entry("u2", unitOf("c1", "2").toJson()),
                          entry("u3", unitOf("c2", "1").toJson())});
        importCollection("Lessons", {entry("l1", lessonOf("u1", "1").toJson()),
                                     entry("l2", lessonOf("u2", "1").toJson()),
                                     entry("l3", lessonOf("u3", "1").toJson())});
        importCollection("Documents", {entry("dc1", documentOf("curriculum", "c1", "x").toJson()),
                                       entry("du1", documentOf("unit", "u1", "x").toJson()),
                                       entry("dl2", documentOf("lesson", "l2", "x").toJson()),
                                       entry("dl3", documentOf("lesson", "l3", "x").toJson())});

        await(deleteCurriculum(*m_store, "c1"));
        // The curriculum itself goes first.
        QCOMPARE(m_network->targetsOf("DELETE").first(), QStringLiteral("Curricula/c1"));
        // Only the curriculum's own document dc1 is removed; its units keep their documents.
        QTRY_COMPARE(storedIds("Documents"), (QStringList{"dl2", "dl3", "du1"}));
        QCOMPARE(storedIds("Curricula"), QStringList{"c2"});
        // deleteCurriculum leaves every unit in place.
        QCOMPARE(storedIds("Units"), (QStringList{"u1", "u2", "u3"}));

        // Returns at once: the units query is under way, nothing is deleted yet.
        m_network->clearSent();
        // Not awaited; the call only starts the units query.
        deleteUnitsOfDeletedCurriculum(*m_store, "c1");
        QCOMPARE(m_network->targetsOf("POST"), QStringList{"documents:runQuery"});
        QCOMPARE(storedIds("Units"), (QStringList{"u1", "u2", "u3"}));

        // In the end c1's units, their lessons and their documents are gone, and only c2's remain.
        QTRY_COMPARE(storedIds("Units"), QStringList{"u3"});
        QTRY_COMPARE(storedIds("Lessons"), QStringList{"l3"});
        QTRY_COMPARE(storedIds("Documents"), QStringList{"dl3"});
    }

    void aFailedLessonDeletionStopsTheLoop() {
        importCollection("Lessons", {entry("l1", lessonOf("u1", "1").toJson()),
                                     entry("l2", lessonOf("u1", "2").toJson()),
                                     entry("l3", lessonOf("u1", "3").toJson())});
        // The network refuses the deletion of l2.
        m_network->refuseRequestsTo(QStringLiteral("/Lessons/l2"));
        try {
            await(deleteLessonsOfDeletedUnit(*m_store, "u1"));
            QFAIL("the loop went on past a failed deletion");
        } catch (const StoreError& error) {
            // A refused request has no HTTP status, so it reports 0 and the status UNAVAILABLE.
            QCOMPARE(error.httpStatus(), 0);
            QCOMPARE(error.status(), QStringLiteral("UNAVAILABLE"));
        }
        // l1 was deleted before the failure, and l3 is never reached.
        QCOMPARE(storedIds("Lessons"), (QStringList{"l2", "l3"}));
    }

    void aFailedDocumentDeletionGoesUnnoticed() {
        importCollection("Lessons", {entry("l1", lessonOf("u1", "1").toJson())});
        importCollection("Documents", {entry("d1", documentOf("lesson", "l1", "x").toJson()),
                                       entry("d2", documentOf("lesson", "l1", "y").toJson()),
                                       entry("d3", documentOf("lesson", "l1", "z").toJson())});
        m_network->refuseRequestsTo(QStringLiteral("/Documents/d2"));
        // The failure shows only as this warning; ignoreMessage also fails the test if the warning
        // is never logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Deleting document d2 failed")));

        // Awaiting the lesson deletion succeeds despite the refused document.
        await(deleteLesson(*m_store, "l1"));
        QVERIFY(storedIds("Lessons").isEmpty());
        QTRY_VERIFY(m_network->idle());
        // Only d2, whose deletion was refused, remains.
        QCOMPARE(storedIds("Documents"), QStringList{"d2"});
    }

    void wholeCollectionReadsFollowEveryPage() {
        // The cloud may answer a listing in pages shorter than asked for, far below the page size.
        m_fixture->server().setMaximumPageSize(300);
        std::vector<json> documents;
        std::vector<json> users;
        // 700 records with a 300 page limit come back in pages of 300, 300 and 100, hence three
        // GETs.
        for (int i = 0; i < 700; ++i) {
            const QString suffix = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            documents.push_back(entry("d" + suffix, documentOf("unit", "u1", "doc " + suffix).toJson()));
            users.push_back(entry("u" + suffix, {{"id", ("u" + suffix).toStdString()},
                                                 {"name", ("User " + suffix).toStdString()},
                                                 {"email", ("u" + suffix + "@example.org").toStdString()}}));
        }
        importCollection("Documents", documents);
        importCollection("Users", users);

        const auto listed = await(getAllDocuments(*m_store));
        QCOMPARE(listed.size(), std::size_t(700));
        QCOMPARE(listed.back().id, std::optional<QString>(QStringLiteral("d0699")));
        QCOMPARE(m_network->targetsOf("GET").size(), 3);

        // 700 imported users and the fixture's provider, over three pages.
        const auto everyone = await(getAllUsers(*m_store));
        // The 701 users also take three pages.
        QCOMPARE(everyone.size(), std::size_t(701));
        // A name from late in the list shows that the later pages were read.
        QVERIFY(std::any_of(everyone.begin(), everyone.end(),
                            [](const User& user) { return user.name == QStringLiteral("User 0650"); }));
    }

    void integrityCheckWritesEachDocumentsLinkStatus() {
        const LinkServer links;
        const Document working = documentOf("unit", "u1", "working", links.url(QStringLiteral("/ok")));
        Document broken = documentOf("unit", "u1", "broken", links.url(QStringLiteral("/missing")));
        // A document with no status is checked too.
        broken.docStatus.reset();
        // Not a URL at all.
        Document malformed = documentOf("lesson", "l1", "malformed", QStringLiteral("not a link"));
        malformed.docStatus = DocStatus::active;
        importCollection("Documents", {entry("d1", working.toJson()), entry("d2", broken.toJson()),
                                       entry("d3", malformed.toJson())});

        QList<QPair<int, int>> progress;
        await(checkAllDocumentsIntegrity(*m_store, [&progress](int checked, int total) {
            progress.append({checked, total});
        }));
        // Status writes may still be in flight once the check returns.
        QTRY_VERIFY(m_network->idle());

        // Progress starts at zero and then reports each checked document once.
        QCOMPARE(progress, (QList<QPair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
        // Each status goes out alone, and only for a document that still exists.
        QStringList patched = m_network->targetsOf("PATCH");
        // Sorted because concurrent checks finish in any order.
        patched.sort();
        QCOMPARE(patched, (QStringList{"Documents/d1", "Documents/d2", "Documents/d3"}));
        for (const auto& request : m_network->sent()) {
            if (request.verb != "PATCH")
                continue;
            const QUrlQuery query(request.url);
            // Each write touches only docStatus and requires the document to still exist.
            QCOMPARE(query.allQueryItemValues(QStringLiteral("updateMask.fieldPaths")),
                     QStringList{"docStatus"});
            QCOMPARE(query.queryItemValue(QStringLiteral("currentDocument.exists")), QStringLiteral("true"));
        }
        // Stored: unchanged except for the status (update stamp included).
        Document expected = working;
        // The working link keeps its active status and every other field.
        QCOMPARE(storedFields("Documents", "d1"), json(expected.toJson()));
        expected = broken;
        // A broken link and a malformed link both become inactive, whatever their status was
        // before.
        expected.docStatus = DocStatus::inactive;
        QCOMPARE(storedFields("Documents", "d2"), json(expected.toJson()));
        expected = malformed;
        expected.docStatus = DocStatus::inactive;
        QCOMPARE(storedFields("Documents", "d3"), json(expected.toJson()));
    }

    void integrityCheckLeavesEditsAndDeletionsMadeMeanwhile() {
        const LinkServer links;
        // d1 starts inactive, behind a delayed link that works.
        Document edited = documentOf("unit", "u1", "edited", links.url(QStringLiteral("/delay/300")));
        edited.docStatus = DocStatus::inactive;
        const Document deleted = documentOf("unit", "u1", "deleted", links.url(QStringLiteral("/delay/300")));
        importCollection("Documents", {entry("d1", edited.toJson()), entry("d2", deleted.toJson())});

        // Started but not yet awaited, so the edits below land while the links are being checked.
        auto check = checkAllDocumentsIntegrity(*m_store);
        // While the links are being checked, a provider renames one document and deletes the other.
        Document renamed = edited;
        renamed.name = QStringLiteral("renamed meanwhile");
        await(updateDocument(*m_store, QStringLiteral("d1"), renamed));
        await(deleteDocument(*m_store, QStringLiteral("d2")));
        await(std::move(check));
        QTRY_VERIFY(m_network->idle());

        // The rename stands, and only the status changes, to active.
        renamed.docStatus = DocStatus::active;
        QCOMPARE(storedFields("Documents", "d1"), json(renamed.toJson()));
        // The status write does not recreate the deleted record.
        QCOMPARE(storedFields("Documents", "d2"), json(nullptr));
    }

    void integrityCheckRunsSeveralLinkChecksAtOnce() {
        const LinkServer links;
        std::vector<json> documents;
        for (int i = 0; i < 16; ++i) {
            documents.push_back(
                entry(QStringLiteral("d%1").arg(i, 2, 10, QLatin1Char('0')),
                      documentOf("unit", "u1", "doc", links.url(QStringLiteral("/delay/200"))).toJson()));
        }
        importCollection("Documents", documents);

        await(checkAllDocumentsIntegrity(*m_store));
        QTRY_VERIFY(m_network->idle());
        // More than one delayed link was open at the same time, and never more than
        // integrityCheckConcurrency.
        QVERIFY2(links.delayedPeak() > 1, "the links were checked one at a time");
        QVERIFY(links.delayedPeak() <= int(integrityCheckConcurrency));
        // Every document still receives its status write.
        QCOMPARE(m_network->targetsOf("PATCH").size(), 16);
    }

    void requestsWithoutSignInAreRefused() {
        // An account client that never signed in.
        AccountClient signedOut(*m_network, m_fixture->endpoints());
        FirestoreClient store(*m_network, m_fixture->endpoints(), signedOut);
        try {
            await(getAllUsers(store));
            QFAIL("the store answered a request without an ID token");
        } catch (const StoreError& error) {
            QCOMPARE(error.httpStatus(), 401);
            QCOMPARE(error.status(), QStringLiteral("UNAUTHENTICATED"));
        }
        // Nothing to refresh without a sign-in, so no second try.
        QCOMPARE(m_network->sent().size(), 1);
    }

    void aRefusedIdTokenIsRefreshedAndTheRequestRetriedOnce() {
        // The next ID token is refused once, so the client refreshes through v1/token and sends
        // the same GET again.
        m_network->spoilIdTokens(1);
        // Only the fixture's provider exists.
        QCOMPARE(await(getAllUsers(*m_store)).size(), std::size_t(1));
        QCOMPARE(m_network->targetsOf("GET"), (QStringList{"documents/Users", "documents/Users"}));
        QCOMPARE(m_network->targetsOf("POST"), QStringList{"v1/token"});

        m_network->clearSent();
        // With the token refused twice, the retry fails as well and the error reaches the caller,
        // with no third try.
        m_network->spoilIdTokens(2);
        try {
            await(getAllUsers(*m_store));
            QFAIL("a twice refused request succeeded");
        } catch (const StoreError& error) {
            QCOMPARE(error.status(), QStringLiteral("UNAUTHENTICATED"));
        }
        QCOMPARE(m_network->targetsOf("GET").size(), 2);
    }

    void anUnreachableStoreFailsWithAStoreError() {
        // The curricula read goes through runQuery, so refusing that request makes the store
        // unreachable.
        m_network->refuseRequestsTo(QStringLiteral("documents:runQuery"));
        try {
            await(getAllCurriculums(*m_store));
            QFAIL("the read succeeded without a store");
        } catch (const StoreError& error) {
            QCOMPARE(error.httpStatus(), 0);
            QCOMPARE(error.status(), QStringLiteral("UNAVAILABLE"));
        }
    }

private:
    void importCollection(const char* collection, const std::vector<json>& entries) {
        json content;
        // Wraps the entries as collections, then the collection name, then the entries. Importing
        // an id that already exists replaces that record, as the app-version test relies on.
        content["collections"][collection] = entries;
        m_fixture->server().importJson(content);
    }

    QStringList storedIds(const QString& collection) const {
        QStringList ids;
        // Reads from the server's export, not through the client under test.
        const json exported = m_fixture->server().exportJson();
        const auto documents = exported["collections"].find(collection.toStdString());
        if (documents != exported["collections"].end()) {
            for (const json& document : *documents) {
                ids.append(QString::fromStdString(document["id"].get<std::string>()));
            }
        }
        // Sorted so comparisons do not depend on export order; a collection missing from the
        // export gives an empty list.
        ids.sort();
        return ids;
    }

    // Compared without regard to key order: the store keeps no order of fields.
    json storedFields(const QString& collection, const QString& id) const {
        const json exported = m_fixture->server().exportJson();
        for (const json& document : exported["collections"][collection.toStdString()]) {
            if (document["id"] == id.toStdString()) {
                // Converts the store's typed field values back to plain json so they can be
                // compared with the model's map.
                return json(fromTypedFields(ordered_json(document["fields"])));
            }
        }
        // A record that is not found gives null, which the test for deletions made meanwhile
        // expects.
        return nullptr;
    }

    // Declared in construction order; cleanup resets them the other way round.
    std::unique_ptr<LocalContentFixture> m_fixture;
    std::unique_ptr<RecordingNetworkAccessManager> m_network;
    std::unique_ptr<AccountClient> m_account;
    std::unique_ptr<FirestoreClient> m_store;
};

// No widgets are needed; the core application's event loop drives network replies and the QTRY
// waits.
QTEST_GUILESS_MAIN(StoreOperationsTest)
#include "store_operations_test.moc"
