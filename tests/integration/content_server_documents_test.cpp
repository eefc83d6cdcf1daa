// The local content server's document operations, over HTTP as the app speaks them.

#include "content_server_test_client.h"

#include <QRegularExpression>
#include <QtTest>
#include <atomic>
#include <set>
#include <thread>

using namespace quillmere::test;

namespace {

// UTC with 0, 3 or 6 fractional digits, as the content store answers.
const QRegularExpression rfc3339Utc(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{3}|\.\d{6})?Z$)");

} // namespace

// Each slot starts its own SignedInServer, so no test sees documents left by another; the cases
// cover listing and paging, creating, reading, masked and preconditioned updates, deleting, value
// encoding and concurrent writes, all checked through the HTTP answers and a fresh read
// afterwards.
class ContentServerDocumentsTest : public QObject {
    Q_OBJECT

private slots:
    // Ids are compared as raw bytes, not as numbers or case-folded text, so "10" sorts before "2",
    // upper case before lower case, and the percent-encoded id, read back as "é", lands last
    // because its UTF-8 lead byte is above every ASCII byte.
    void listingGoesByIdInByteOrderOnePageAtATime() {
        SignedInServer s;
        const QStringList ids{"b", "a", "B", "10", "2", "1", "%C3%A9"};
        for (const auto& id : ids)
            QCOMPARE(
                s.client.createDocument("Units", Json{{"number", stringValue("x")}}, id.toStdString()).status,
                200);

        QStringList listed;
        std::string pageToken;
        int pages = 0;
        // Follows nextPageToken until an answer has none, the way a client walks a collection; the
        // first request carries no token at all, not an empty one.
        do {
            const auto answer = s.client.getDocument("/Units?pageSize=3" +
                                                     (pageToken.empty() ? "" : "&pageToken=" + pageToken));
            QCOMPARE(answer.status, 200);
            QVERIFY(documentIds(answer.body).size() <= 3);
            listed << documentIds(answer.body);
            pageToken = answer.body.value("nextPageToken", "");
            ++pages;
        } while (!pageToken.empty());

        // Seven ids at three per page give pages of 3, 3 and 1, hence exactly three requests.
        QCOMPARE(listed, (QStringList{"1", "10", "2", "B", "a", "b", QString::fromUtf8("é")}));
        QCOMPARE(pages, 3);
    }

    // With exactly pageSize documents the server must not hand out a token that would only lead to
    // an empty page.
    void listingAnExactPageEndsWithoutToken() {
        SignedInServer s;
        s.client.createDocument("Units", Json::object(), "a");
        s.client.createDocument("Units", Json::object(), "b");
        const auto answer = s.client.getDocument("/Units?pageSize=2");
        QCOMPARE(documentIds(answer.body), (QStringList{"a", "b"}));
        QVERIFY(!answer.body.contains("nextPageToken"));
    }

    // Each row sets the server's cap, the pageSize asked for, and the expected size of every page
    // in order, for seven documents.
    void cappedPageSizeAnswersFewerAndContinues_data() {
        QTest::addColumn<int>("cap");
        QTest::addColumn<QString>("pageSize"); // empty: not asked
        QTest::addColumn<QList<int>>("pageSizes");
        // The cap wins over a larger request: 5 asked, 2 allowed, so 7 documents come as 2, 2, 2,
        // 1.
        QTest::newRow("asked for more than the cap") << 2 << "5" << QList<int>{2, 2, 2, 1};
        // A request under the cap is honoured: 3 per page gives 3, 3, 1.
        QTest::newRow("asked for less than the cap") << 4 << "3" << QList<int>{3, 3, 1};
        // With no pageSize the default is held to the cap of 3, giving 3, 3, 1.
        QTest::newRow("default page size") << 3 << "" << QList<int>{3, 3, 1};
        // Zero counts as not asked and falls to the cap of 1, so every document comes on its own
        // page.
        QTest::newRow("page size zero") << 1 << "0" << QList<int>{1, 1, 1, 1, 1, 1, 1};
        // A cap above the collection size returns all seven in one answer with no token.
        QTest::newRow("cap above the collection") << 100 << "" << QList<int>{7};
    }

    void cappedPageSizeAnswersFewerAndContinues() {
        QFETCH(int, cap);
        QFETCH(QString, pageSize);
        QFETCH(QList<int>, pageSizes);
        SignedInServer s;
        QStringList ids;
        for (int i = 0; i < 7; ++i) {
            ids << QString("d%1").arg(i);
            QCOMPARE(s.client.createDocument("Units", Json::object(), ids.back().toStdString()).status, 200);
        }
        // The cap is set after the documents exist, so only listing is affected, not creation.
        s.server.setMaximumPageSize(cap);

        QStringList listed;
        QList<int> sizes;
        std::string pageToken;
        do {
            // The query string is rebuilt each round: pageSize only if the row asks for it, and
            // pageToken joined with "&" or standing alone when there is no pageSize.
            std::string query = pageSize.isEmpty() ? "" : "pageSize=" + pageSize.toStdString();
            if (!pageToken.empty())
                query += (query.empty() ? "" : "&") + std::string("pageToken=") + pageToken;
            const auto answer = s.client.getDocument("/Units" + (query.empty() ? "" : "?" + query));
            QCOMPARE(answer.status, 200);
            sizes << documentIds(answer.body).size();
            listed << documentIds(answer.body);
            pageToken = answer.body.value("nextPageToken", "");
            // Stops a server that keeps returning tokens from looping forever; more pages than the
            // row expects fail at once.
            QVERIFY(sizes.size() <= pageSizes.size());
        } while (!pageToken.empty());
        QCOMPARE(sizes, pageSizes);
        QCOMPARE(listed, ids);
    }

    // A cap of zero throws invalid_argument, and listing afterwards still returns all three
    // documents, so the refused call left the server's paging working.
    void maximumPageSizeBelowOneIsRefused() {
        SignedInServer s;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, s.server.setMaximumPageSize(0));
        for (int i = 0; i < 3; ++i)
            s.client.createDocument("Units", Json::object(), "d" + std::to_string(i));
        QCOMPARE(documentIds(s.client.getDocument("/Units").body).size(), 3);
    }

    // An empty or never-used collection answers 200 with a bare object, not with an empty
    // documents array and not with 404.
    void emptyListingIsAnEmptyObject() {
        SignedInServer s;
        const auto answer = s.client.getDocument("/Nothing?pageSize=1024");
        QCOMPARE(answer.status, 200);
        QCOMPARE(qs(answer.body), QStringLiteral("{}"));
    }

    // Creating without an id makes the server pick one: twenty ASCII letters or digits, placed
    // last in a name under the local project's default database.
    void createPicksRandomTwentyCharacterIds() {
        SignedInServer s;
        std::set<std::string> ids;
        for (int i = 0; i < 5; ++i) {
            const auto answer = s.client.createDocument("Lessons", Json{{"title", stringValue("t")}});
            QCOMPARE(answer.status, 200);
            const auto name = answer.body.at("name").get<std::string>();
            // The id is taken after the last slash of the full resource name returned in the
            // answer.
            QVERIFY(name.starts_with("projects/quillmere-local/databases/(default)/documents/Lessons/"));
            const auto id = qs(name.substr(name.rfind('/') + 1));
            QVERIFY2(QRegularExpression("^[A-Za-z0-9]{20}$").match(id).hasMatch(), qPrintable(id));
            ids.insert(id.toStdString());
            // A fresh document has createTime in the UTC format of rfc3339Utc and an updateTime
            // equal to it.
            QVERIFY(rfc3339Utc.match(qs(answer.body.at("createTime").get<std::string>())).hasMatch());
            QCOMPARE(answer.body.at("updateTime"), answer.body.at("createTime"));
        }
        // The set must hold five entries, so no id was handed out twice.
        QCOMPARE(ids.size(), std::size_t{5});
    }

    // Creating with an id that is taken answers 409 ALREADY_EXISTS in both the numeric and textual
    // error fields, and the stored document keeps its first "name".
    void createWithATakenIdIsRefusedAndChangesNothing() {
        SignedInServer s;
        QCOMPARE(s.client.createDocument("Units", Json{{"name", stringValue("first")}}, "u1").status, 200);
        const auto again = s.client.createDocument("Units", Json{{"name", stringValue("second")}}, "u1");
        QCOMPARE(again.status, 409);
        QCOMPARE(qs(again.body["error"]["status"].get<std::string>()), QStringLiteral("ALREADY_EXISTS"));
        QCOMPARE(again.body["error"]["code"], 409);
        QCOMPARE(s.client.getDocument("/Units/u1").body["fields"]["name"], stringValue("first"));
    }

    // A missing document answers 404 with the error object carrying code, status text and a
    // message string.
    void gettingAMissingDocumentIsNotFound() {
        SignedInServer s;
        const auto answer = s.client.getDocument("/Units/missing");
        QCOMPARE(answer.status, 404);
        QCOMPARE(qs(answer.body["error"]["status"].get<std::string>()), QStringLiteral("NOT_FOUND"));
        QCOMPARE(answer.body["error"]["code"], 404);
        QVERIFY(answer.body["error"]["message"].is_string());
    }

    // Each row gives the stored fields before, the query string with any update mask, the fields
    // sent, and the fields expected afterwards, all as JSON text.
    void maskedUpdate_data() {
        QTest::addColumn<QString>("before"); // fields of the stored document, or empty for none
        QTest::addColumn<QString>("mask");   // query string
        QTest::addColumn<QString>("update"); // fields sent
        QTest::addColumn<QString>("after");  // fields stored afterwards

        // With no document stored, the patch creates one holding only the fields sent.
        QTest::newRow("missing document is created with just the update")
            << ""
            << "updateMask.fieldPaths=name&updateMask.fieldPaths=number"
            << R"({"name":{"stringValue":"n"},"number":{"stringValue":"1"}})"
            << R"({"name":{"stringValue":"n"},"number":{"stringValue":"1"}})";
        // A masked path missing from the update deletes that field, here "description", while
        // "type", outside the mask, stays as it was.
        QTest::newRow("masked field absent from the update is deleted, unmasked fields stay")
            << R"({"name":{"stringValue":"old"},"description":{"stringValue":"d"},"type":{"stringValue":"t"}})"
            << "updateMask.fieldPaths=name&updateMask.fieldPaths=description"
            << R"({"name":{"stringValue":"new"}})"
            << R"({"name":{"stringValue":"new"},"type":{"stringValue":"t"}})";
        // The expected text puts "name" before "extra"; since the check compares serialized text,
        // a newly masked field has to come after the fields already there.
        QTest::newRow("new masked field is added after the others")
            << R"({"name":{"stringValue":"n"}})"
            << "updateMask.fieldPaths=extra"
            << R"({"extra":{"booleanValue":true}})"
            << R"({"name":{"stringValue":"n"},"extra":{"booleanValue":true}})";
        // With no mask the update replaces every field, so "name" is gone.
        QTest::newRow("no mask replaces the whole document")
            << R"({"name":{"stringValue":"n"},"type":{"stringValue":"t"}})"
            << ""
            << R"({"type":{"stringValue":"u"}})"
            << R"({"type":{"stringValue":"u"}})";
        // A dotted path reaches inside a map: only "prayer" changes and "song" beside it stays.
        QTest::newRow("nested path changes one field of a map")
            << R"({"prep":{"mapValue":{"fields":{"song":{"stringValue":"s"},"prayer":{"stringValue":"p"}}}}})"
            << "updateMask.fieldPaths=prep.prayer"
            << R"({"prep":{"mapValue":{"fields":{"prayer":{"stringValue":"q"}}}}})"
            << R"({"prep":{"mapValue":{"fields":{"song":{"stringValue":"s"},"prayer":{"stringValue":"q"}}}}})";
        // Removing the only field of a map keeps the map as an empty mapValue rather than removing
        // "prep".
        QTest::newRow("deleting the last field of a map leaves an empty map")
            << R"({"prep":{"mapValue":{"fields":{"song":{"stringValue":"s"}}}}})"
            << "updateMask.fieldPaths=prep.song"
            << "{}"
            << R"({"prep":{"mapValue":{}}})";
        // Backticks make `a.b` one top-level field name instead of a path into map "a", so the
        // nested a.b stays untouched; `x y` likewise names a field with a space.
        QTest::newRow("quoted segment names a field with a dot and a space")
            << R"({"a":{"mapValue":{"fields":{"b":{"stringValue":"nested"}}}}})"
            << "updateMask.fieldPaths=%60a.b%60&updateMask.fieldPaths=%60x%20y%60"
            << R"({"a.b":{"stringValue":"top"},"x y":{"nullValue":null}})"
            << R"({"a":{"mapValue":{"fields":{"b":{"stringValue":"nested"}}}},"a.b":{"stringValue":"top"},"x y":{"nullValue":null}})";
        // Percent-decoded, the path is a backtick-quoted segment with a backslash before an inner
        // backtick, naming the field "tick`".
        QTest::newRow("escaped backtick in a quoted segment") << ""
                                                              << "updateMask.fieldPaths=%60tick%5C%60%60"
                                                              << R"({"tick`":{"stringValue":"t"}})"
                                                              << R"({"tick`":{"stringValue":"t"}})";
    }

    // patch is given the full path built from documentsPath while getDocument takes the part after
    // it; the result is checked both in the patch answer and in a fresh read.
    void maskedUpdate() {
        QFETCH(QString, before);
        QFETCH(QString, mask);
        QFETCH(QString, update);
        QFETCH(QString, after);
        SignedInServer s;
        if (!before.isEmpty())
            QCOMPARE(s.client.createDocument("Units", Json::parse(before.toStdString()), "u").status, 200);
        const std::string path = std::string(ContentServerClient::documentsPath) + "/Units/u" +
                                 (mask.isEmpty() ? "" : "?" + mask.toStdString());
        const auto answer = s.client.patch(path, Json{{"fields", Json::parse(update.toStdString())}});
        QCOMPARE(answer.status, 200);
        const Json expected = Json::parse(after.toStdString());
        // The fields are compared as serialized text, so field order as well as content must match
        // the row.
        QCOMPARE(qs(answer.body.value("fields", Json::object())), qs(expected));
        QCOMPARE(qs(s.client.getDocument("/Units/u").body.value("fields", Json::object())), qs(expected));
    }

    // The 5 ms pause lets the clock move between create and update, so updateTime can be strictly
    // later.
    void updateKeepsCreateTimeAndAdvancesUpdateTime() {
        SignedInServer s;
        const auto created = s.client.createDocument("Units", Json{{"name", stringValue("a")}}, "u").body;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto updated = s.client
                                 .patch(std::string(ContentServerClient::documentsPath) +
                                            "/Units/u?updateMask.fieldPaths=name",
                                        Json{{"fields", {{"name", stringValue("b")}}}})
                                 .body;
        QCOMPARE(updated.at("createTime"), created.at("createTime"));
        // Compares the timestamp texts lexically, not parsed times.
        QVERIFY(updated.at("updateTime").get<std::string>() > created.at("updateTime").get<std::string>());
    }

    // With currentDocument.exists=true the usual create-on-update does not happen: the answer is
    // 404 and the document still does not exist.
    void updateWithExistsPreconditionDoesNotCreate() {
        SignedInServer s;
        const auto answer = s.client.patch(std::string(ContentServerClient::documentsPath) +
                                               "/Units/gone?currentDocument.exists=true",
                                           Json{{"fields", {{"name", stringValue("b")}}}});
        QCOMPARE(answer.status, 404);
        QCOMPARE(s.client.getDocument("/Units/gone").status, 404);
    }

    // Covers all four pairs of "document exists before" and "precondition true or false", with the
    // status, error text and stored name each should give.
    void updateHonoursTheExistsPrecondition_data() {
        QTest::addColumn<bool>("existsBefore");
        QTest::addColumn<QString>("precondition");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("errorStatus");
        // The stored "name" afterwards; empty when the document must not exist.
        QTest::addColumn<QString>("nameAfter");
        QTest::newRow("must exist, exists") << true << "true" << 200 << ""
                                            << "new";
        QTest::newRow("must exist, missing") << false << "true" << 404 << "NOT_FOUND"
                                             << "";
        // Requiring absence when the document exists is refused with 409, and the old name stays.
        QTest::newRow("must not exist, exists") << true << "false" << 409 << "ALREADY_EXISTS"
                                                << "old";
        // Requiring absence when it is missing behaves like an ordinary upsert.
        QTest::newRow("must not exist, missing") << false << "false" << 200 << ""
                                                 << "new";
    }

    void updateHonoursTheExistsPrecondition() {
        QFETCH(bool, existsBefore);
        QFETCH(QString, precondition);
        QFETCH(int, status);
        QFETCH(QString, errorStatus);
        QFETCH(QString, nameAfter);
        SignedInServer s;
        if (existsBefore)
            QCOMPARE(s.client
                         .createDocument("Units",
                                         Json{{"name", stringValue("old")}, {"kept", stringValue("k")}}, "u")
                         .status,
                     200);
        // The mask covers only "name", so "kept" on a stored document is outside the update.
        const auto answer = s.client.patch(
            std::string(ContentServerClient::documentsPath) +
                "/Units/u?updateMask.fieldPaths=name&currentDocument.exists=" + precondition.toStdString(),
            Json{{"fields", {{"name", stringValue("new")}}}});
        QCOMPARE(answer.status, status);
        if (!errorStatus.isEmpty()) {
            QCOMPARE(answer.body.at("error").at("code").get<int>(), status);
            QCOMPARE(qs(answer.body.at("error").at("status").get<std::string>()), errorStatus);
            QVERIFY(!answer.body.at("error").at("message").get<std::string>().empty());
        }
        // The stored state is read back in every case, to prove a refused update changed nothing.
        const auto stored = s.client.getDocument("/Units/u");
        if (nameAfter.isEmpty()) {
            QCOMPARE(stored.status, 404);
            return;
        }
        QCOMPARE(stored.status, 200);
        QCOMPARE(qs(stored.body.at("fields").at("name").at("stringValue").get<std::string>()), nameAfter);
        // The mask leaves other fields alone, whichever way the precondition went.
        QCOMPARE(stored.body.at("fields").contains("kept"), existsBefore);
    }

    // Delete answers 200 with an empty object both when it removes a document and when there is
    // nothing left to remove.
    void deleteRemovesAndDeletingAMissingDocumentSucceeds() {
        SignedInServer s;
        s.client.createDocument("Units", Json{{"name", stringValue("a")}}, "u");
        const auto removed = s.client.remove(std::string(ContentServerClient::documentsPath) + "/Units/u");
        QCOMPARE(removed.status, 200);
        QCOMPARE(qs(removed.body), QStringLiteral("{}"));
        QCOMPARE(s.client.getDocument("/Units/u").status, 404);
        const auto again = s.client.remove(std::string(ContentServerClient::documentsPath) + "/Units/u");
        QCOMPARE(again.status, 200);
        QCOMPARE(qs(again.body), QStringLiteral("{}"));
    }

    // Each row pairs a value as sent with the canonical form read back.
    void valuesComeBackInTheCanonicalEncoding_data() {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("stored");
        // Integers are always stored as decimal strings, whether sent as a number or a string.
        QTest::newRow("integer as a number") << R"({"integerValue":5})"
                                             << R"({"integerValue":"5"})";
        QTest::newRow("integer as a string") << R"({"integerValue":"-12"})"
                                             << R"({"integerValue":"-12"})";
        // The textual null name comes back as JSON null.
        QTest::newRow("null by name") << R"({"nullValue":"NULL_VALUE"})"
                                      << R"({"nullValue":null})";
        QTest::newRow("null") << R"({"nullValue":null})"
                              << R"({"nullValue":null})";
        QTest::newRow("double") << R"({"doubleValue":1.5})"
                                << R"({"doubleValue":1.5})";
        QTest::newRow("boolean") << R"({"booleanValue":false})"
                                 << R"({"booleanValue":false})";
        QTest::newRow("empty array") << R"({"arrayValue":{}})"
                                     << R"({"arrayValue":{}})";
        // An empty values array is dropped, leaving arrayValue as an empty object.
        QTest::newRow("empty array with values") << R"({"arrayValue":{"values":[]}})"
                                                 << R"({"arrayValue":{}})";
        QTest::newRow("empty map") << R"({"mapValue":{}})"
                                   << R"({"mapValue":{}})";
        QTest::newRow("array of texts")
            << R"({"arrayValue":{"values":[{"stringValue":"a"},{"stringValue":"b"}]}})"
            << R"({"arrayValue":{"values":[{"stringValue":"a"},{"stringValue":"b"}]}})";
        // Offsets are converted to UTC: 10:30 at +02:00 becomes 08:30Z, and the fraction .25 is
        // padded to three digits.
        QTest::newRow("timestamp with an offset") << R"({"timestampValue":"2026-12-14T10:30:00.25+02:00"})"
                                                  << R"({"timestampValue":"2026-12-14T08:30:00.250Z"})";
        QTest::newRow("timestamp in milliseconds") << R"({"timestampValue":"2026-12-14T10:30:56.789Z"})"
                                                   << R"({"timestampValue":"2026-12-14T10:30:56.789Z"})";
        QTest::newRow("timestamp in whole seconds") << R"({"timestampValue":"2026-12-14T10:30:56Z"})"
                                                    << R"({"timestampValue":"2026-12-14T10:30:56Z"})";
        // A fraction of all zeros is dropped, leaving whole seconds.
        QTest::newRow("timestamp with zero fraction") << R"({"timestampValue":"2026-12-14T10:30:56.000000Z"})"
                                                      << R"({"timestampValue":"2026-12-14T10:30:56Z"})";
        QTest::newRow("timestamp in microseconds") << R"({"timestampValue":"2026-12-14T10:30:56.000001Z"})"
                                                   << R"({"timestampValue":"2026-12-14T10:30:56.000001Z"})";
        // Fractions are written with 3 or 6 digits: .1 becomes .100.
        QTest::newRow("timestamp in tenths") << R"({"timestampValue":"2026-12-14T10:30:56.1Z"})"
                                             << R"({"timestampValue":"2026-12-14T10:30:56.100Z"})";
        // Nanoseconds are cut to microseconds, dropping the last three digits rather than
        // rounding.
        QTest::newRow("timestamp in nanoseconds") << R"({"timestampValue":"2026-12-14T10:30:56.123456789Z"})"
                                                  << R"({"timestampValue":"2026-12-14T10:30:56.123456Z"})";
        // Bytes come back as base64 with padding added.
        QTest::newRow("bytes") << R"({"bytesValue":"aGk"})"
                               << R"({"bytesValue":"aGk="})";
        QTest::newRow("geo point") << R"({"geoPointValue":{"latitude":30.05,"longitude":31.25}})"
                                   << R"({"geoPointValue":{"latitude":30.05,"longitude":31.25}})";
        QTest::newRow("reference")
            << R"({"referenceValue":"projects/p/databases/(default)/documents/Units/u1"})"
            << R"({"referenceValue":"projects/p/databases/(default)/documents/Units/u1"})";
    }

    // Stores one field "v" with the sent value and compares only that field's serialized text from
    // a fresh read.
    void valuesComeBackInTheCanonicalEncoding() {
        QFETCH(QString, sent);
        QFETCH(QString, stored);
        SignedInServer s;
        const auto created =
            s.client.createDocument("Values", Json{{"v", Json::parse(sent.toStdString())}}, "d");
        QCOMPARE(created.status, 200);
        QCOMPARE(qs(s.client.getDocument("/Values/d").body["fields"]["v"]),
                 qs(Json::parse(stored.toStdString())));
    }

    // Six threads each create fifteen documents with server-chosen ids, so all 90 must land with
    // distinct ids.
    void concurrentWritersAllLand() {
        SignedInServer s;
        const std::string idToken = s.signInAnswer["idToken"];
        constexpr int writers = 6;
        constexpr int documentsEach = 15;
        std::vector<std::thread> threads;
        // Atomic because every thread may increment it; QCOMPARE cannot run inside a worker
        // thread, so failures are counted and checked after join.
        std::atomic<int> failures{0};
        for (int w = 0; w < writers; ++w) {
            // w is captured by value so each thread keeps its own writer number; everything else,
            // including idToken and the server, is shared by reference.
            threads.emplace_back([&, w] {
                // Each thread opens its own client to the same port, reusing the signed-in token
                // instead of signing in again.
                ContentServerClient client(s.server.port());
                client.setIdToken(idToken);
                for (int i = 0; i < documentsEach; ++i) {
                    const Json fields{{"writer", {{"integerValue", w}}}};
                    if (client.createDocument("Busy", fields).status != 200)
                        ++failures;
                }
            });
        }
        for (auto& thread : threads)
            thread.join();
        QCOMPARE(failures.load(), 0);
        // A page size of 1000 fetches all 90 in one answer.
        QCOMPARE(documentIds(s.client.getDocument("/Busy?pageSize=1000").body).size(),
                 writers * documentsEach);
        // The writer field was sent as a JSON number but the filter gives it as the string "3";
        // the match relies on integers being stored canonically, and must find exactly writer 3's
        // fifteen documents.
        const auto oneWriter = s.client.runQuery(Json::parse(
            R"({"from":[{"collectionId":"Busy"}],"where":{"fieldFilter":{"field":{"fieldPath":"writer"},"op":"EQUAL","value":{"integerValue":"3"}}}})"));
        QCOMPARE(documentIds(oneWriter.body).size(), documentsEach);
    }

    // A document created with no fields answers without a "fields" key at all, yet still carries
    // its timestamps.
    void emptyDocumentHasNoFields() {
        SignedInServer s;
        QCOMPARE(s.client.createDocument("Values", Json::object(), "d").status, 200);
        const auto answer = s.client.getDocument("/Values/d");
        QVERIFY(!answer.body.contains("fields"));
        QVERIFY(answer.body.contains("createTime"));
    }
};

// Runs the tests without creating a GUI application; the moc include follows because the Q_OBJECT
// class is declared in this file.
QTEST_GUILESS_MAIN(ContentServerDocumentsTest)
#include "content_server_documents_test.moc"
