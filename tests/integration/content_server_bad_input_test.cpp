// Requests the local content server must refuse with the content store's error body, changing nothing.

#include "content_server_test_client.h"

#include <QtTest>

using namespace quillmere::test;

namespace {

// {D} stands for the documents root.
std::string expandPath(const QString& path) {
    // Replaces each {D} with the client's documents root path, so the row paths stay short.
    return QString(path).replace("{D}", ContentServerClient::documentsPath).toStdString();
}

// Sends one request chosen by method name; any method other than GET, POST or PATCH is sent as a
// delete.
HttpAnswer send(ContentServerClient& client, const QString& method, const QString& path,
                const QString& body) {
    const std::string target = expandPath(path);
    if (method == "GET")
        return client.get(target);
    if (method == "POST")
        return client.post(target, body.toStdString());
    if (method == "PATCH") {
        // Parsing without exceptions gives a discarded value for malformed text; since patch takes
        // parsed JSON, such a body is posted raw to the same target instead.
        const Json parsed = Json::parse(body.toStdString(), nullptr, false);
        return parsed.is_discarded() ? client.post(target, body.toStdString()) : client.patch(target, parsed);
    }
    return client.remove(target);
}

} // namespace

class ContentServerBadInputTest : public QObject {
    Q_OBJECT

private slots:
    // Each row names a request, the status the server must answer with, and the status text of its
    // error body.
    void refusedAndNothingChanges_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("statusText");

        // u1 exists when each row runs, since the test slot creates it, so the update and delete
        // rows address an existing document.
        const QString create = "{D}/Units?documentId=new";
        const QString patch = "{D}/Units/u1?updateMask.fieldPaths=name";
        // Only names the row; the row returned takes the method, path, body, status and status
        // text streamed after it, in column order.
        const auto invalid = [](const char* tag) -> QTestData& {
            return QTest::newRow(tag);
        };

        // The body stops after "fields":, so it cannot be parsed.
        invalid("malformed JSON") << "POST" << create << "{\"fields\":" << 400 << "INVALID_ARGUMENT";
        invalid("body not an object") << "POST" << create << "[]" << 400 << "INVALID_ARGUMENT";
        // A request body may hold only known members, so the misspelt fieldz is refused rather
        // than ignored.
        invalid("unknown body member") << "POST" << create << R"({"fieldz":{}})" << 400 << "INVALID_ARGUMENT";
        invalid("fields not an object")
            << "POST" << create << R"({"fields":[]})" << 400 << "INVALID_ARGUMENT";
        // A value must carry exactly one kind: two kinds and no kind are both refused.
        invalid("value with two kinds")
            << "POST" << create << R"({"fields":{"a":{"stringValue":"x","integerValue":"1"}}})" << 400
            << "INVALID_ARGUMENT";
        invalid("value with no kind")
            << "POST" << create << R"({"fields":{"a":{}}})" << 400 << "INVALID_ARGUMENT";
        invalid("plain value") << "POST" << create << R"({"fields":{"a":"text"}})" << 400
                               << "INVALID_ARGUMENT";
        invalid("unknown kind") << "POST" << create << R"({"fields":{"a":{"textValue":"x"}}})" << 400
                                << "INVALID_ARGUMENT";
        // An integerValue text must be a whole number throughout, so 12x is refused.
        invalid("text as integer") << "POST" << create << R"({"fields":{"a":{"integerValue":"12x"}}})" << 400
                                   << "INVALID_ARGUMENT";
        // 9223372036854775808 is one more than the largest signed 64-bit integer.
        invalid("integer out of range")
            << "POST" << create << R"({"fields":{"a":{"integerValue":"9223372036854775808"}}})" << 400
            << "INVALID_ARGUMENT";
        // 1.5 is not a whole number, so it is refused as an integerValue.
        invalid("fraction as integer")
            << "POST" << create << R"({"fields":{"a":{"integerValue":1.5}}})" << 400 << "INVALID_ARGUMENT";
        invalid("number as text") << "POST" << create << R"({"fields":{"a":{"stringValue":5}}})" << 400
                                  << "INVALID_ARGUMENT";
        // A timestamp must be a date in a fixed form with a zone; both free text and a time with
        // no zone are refused.
        invalid("bad timestamp") << "POST" << create << R"({"fields":{"a":{"timestampValue":"yesterday"}}})"
                                 << 400 << "INVALID_ARGUMENT";
        invalid("timestamp without zone")
            << "POST" << create << R"({"fields":{"a":{"timestampValue":"2026-12-14T10:00:00"}}})" << 400
            << "INVALID_ARGUMENT";
        // *** holds no base64 characters.
        invalid("bad base64") << "POST" << create << R"({"fields":{"a":{"bytesValue":"***"}}})" << 400
                              << "INVALID_ARGUMENT";
        // An array may not hold an array directly, not even an empty one.
        invalid("array in array") << "POST" << create
                                  << R"({"fields":{"a":{"arrayValue":{"values":[{"arrayValue":{}}]}}}})"
                                  << 400 << "INVALID_ARGUMENT";
        // Names enclosed in double underscores are reserved, as the document-id row below shows
        // too, and the empty name is refused as well.
        invalid("reserved field name")
            << "POST" << create << R"({"fields":{"__a__":{"nullValue":null}}})" << 400 << "INVALID_ARGUMENT";
        invalid("empty field name") << "POST" << create << R"({"fields":{"":{"nullValue":null}}})" << 400
                                    << "INVALID_ARGUMENT";
        // Latitude must lie between -90 and 90.
        invalid("latitude out of range")
            << "POST" << create << R"({"fields":{"a":{"geoPointValue":{"latitude":91,"longitude":0}}}})"
            << 400 << "INVALID_ARGUMENT";
        invalid("reserved document id") << "POST"
                                        << "{D}/Units?documentId=__x__"
                                        << "{}" << 400 << "INVALID_ARGUMENT";
        // A create needs a collection path, so POST to a document path is refused.
        invalid("create under a document path") << "POST"
                                                << "{D}/Units/u1"
                                                << "{}" << 400 << "INVALID_ARGUMENT";
        // mask.fieldPaths is not accepted on a create.
        invalid("unsupported parameter") << "POST"
                                         << "{D}/Units?mask.fieldPaths=a"
                                         << "{}" << 400 << "INVALID_ARGUMENT";

        // In update masks, an empty path, an empty segment between dots and a path starting with a
        // digit are refused; %60 is a percent-encoded backtick that opens a quoted segment which
        // is never closed.
        invalid("empty mask path") << "PATCH"
                                   << "{D}/Units/u1?updateMask.fieldPaths="
                                   << "{}" << 400 << "INVALID_ARGUMENT";
        invalid("mask path with empty segment") << "PATCH"
                                                << "{D}/Units/u1?updateMask.fieldPaths=a..b"
                                                << "{}" << 400 << "INVALID_ARGUMENT";
        invalid("mask path starting with a digit") << "PATCH"
                                                   << "{D}/Units/u1?updateMask.fieldPaths=1a"
                                                   << "{}" << 400 << "INVALID_ARGUMENT";
        invalid("unclosed backtick") << "PATCH"
                                     << "{D}/Units/u1?updateMask.fieldPaths=%60a"
                                     << "{}" << 400 << "INVALID_ARGUMENT";
        // With a mask of name, the body may carry only masked fields, and other lies outside the
        // mask.
        invalid("field outside the mask")
            << "PATCH" << patch << R"({"fields":{"name":{"stringValue":"n"},"other":{"stringValue":"o"}}})"
            << 400 << "INVALID_ARGUMENT";
        invalid("bad value in a masked update")
            << "PATCH" << patch << R"({"fields":{"name":{"integerValue":"x"}}})" << 400 << "INVALID_ARGUMENT";
        // This body cannot be parsed, so send posts it raw to the update path.
        invalid("malformed JSON in an update") << "PATCH" << patch << "{" << 400 << "INVALID_ARGUMENT";
        // An update needs a document path, so PATCH on the collection Units is refused.
        invalid("update of a collection path") << "PATCH"
                                               << "{D}/Units"
                                               << "{}" << 400 << "INVALID_ARGUMENT";
        // Only documents directly in a top-level collection can be written; a document under
        // u1/Notes is refused.
        invalid("update in a subcollection") << "PATCH"
                                             << "{D}/Units/u1/Notes/n1"
                                             << "{}" << 400 << "INVALID_ARGUMENT";
        // An updateTime precondition, here with the value x, is refused, and exists must be true
        // or false, so yes is refused.
        invalid("precondition on update time") << "PATCH"
                                               << "{D}/Units/u1?currentDocument.updateTime=x"
                                               << "{}" << 400 << "INVALID_ARGUMENT";
        invalid("precondition not a boolean") << "PATCH"
                                              << "{D}/Units/u1?currentDocument.exists=yes"
                                              << "{}" << 400 << "INVALID_ARGUMENT";

        // DELETE also needs a document path, and is refused under a subcollection.
        invalid("delete of a collection path") << "DELETE"
                                               << "{D}/Units"
                                               << "" << 400 << "INVALID_ARGUMENT";
        invalid("delete in a subcollection") << "DELETE"
                                             << "{D}/Units/u1/Notes/n1"
                                             << "" << 400 << "INVALID_ARGUMENT";
        // u1 exists, so the precondition exists=false fails and the answer is 409 ALREADY_EXISTS
        // rather than 400.
        invalid("delete with a failing precondition") << "DELETE"
                                                      << "{D}/Units/u1?currentDocument.exists=false"
                                                      << "" << 409 << "ALREADY_EXISTS";

        // A plain listing refuses orderBy, a pageSize that is not a non-negative number, and a
        // page token it did not issue.
        invalid("listing with an ordering") << "GET"
                                            << "{D}/Units?orderBy=name"
                                            << "" << 400 << "INVALID_ARGUMENT";
        invalid("page size not a number") << "GET"
                                          << "{D}/Units?pageSize=ten"
                                          << "" << 400 << "INVALID_ARGUMENT";
        invalid("negative page size") << "GET"
                                      << "{D}/Units?pageSize=-1"
                                      << "" << 400 << "INVALID_ARGUMENT";
        invalid("forged page token") << "GET"
                                     << "{D}/Units?pageToken=!!"
                                     << "" << 400 << "INVALID_ARGUMENT";
        // Listing a collection under u1 is refused as well.
        invalid("subcollection listing") << "GET"
                                         << "{D}/Units/u1/Notes"
                                         << "" << 400 << "INVALID_ARGUMENT";

        // The query rows post to :runQuery on the documents root; withQuery wraps a structured
        // query in the body's structuredQuery member.
        const QString query = "{D}:runQuery";
        const auto withQuery = [](const char* structuredQuery) {
            return QString(R"({"structuredQuery":%1})").arg(structuredQuery);
        };
        invalid("query: malformed JSON") << "POST" << query << "{" << 400 << "INVALID_ARGUMENT";
        invalid("query: no structuredQuery") << "POST" << query << "{}" << 400 << "INVALID_ARGUMENT";
        // A transaction sent with the query is refused.
        invalid("query: transaction") << "POST" << query << R"({"structuredQuery":{},"newTransaction":{}})"
                                      << 400 << "INVALID_ARGUMENT";
        invalid("query: no collection") << "POST" << query << withQuery("{}") << 400 << "INVALID_ARGUMENT";
        // A query must name exactly one collection: two or none are refused, and so is
        // allDescendants.
        invalid("query: two collections")
            << "POST" << query << withQuery(R"({"from":[{"collectionId":"A"},{"collectionId":"B"}]})") << 400
            << "INVALID_ARGUMENT";
        invalid("query: all descendants")
            << "POST" << query << withQuery(R"({"from":[{"collectionId":"A","allDescendants":true}]})") << 400
            << "INVALID_ARGUMENT";
        // LESS_THAN is refused in a field filter, as are an OR composite and unary filters such as
        // IS_NULL.
        invalid("query: unknown operator")
            << "POST" << query
            << withQuery(
                   R"({"from":[{"collectionId":"Units"}],"where":{"fieldFilter":{"field":{"fieldPath":"n"},"op":"LESS_THAN","value":{"stringValue":"2"}}}})")
            << 400 << "INVALID_ARGUMENT";
        invalid("query: OR")
            << "POST" << query
            << withQuery(
                   R"({"from":[{"collectionId":"Units"}],"where":{"compositeFilter":{"op":"OR","filters":[{"fieldFilter":{"field":{"fieldPath":"n"},"op":"EQUAL","value":{"stringValue":"2"}}}]}}})")
            << 400 << "INVALID_ARGUMENT";
        invalid("query: unary filter")
            << "POST" << query
            << withQuery(
                   R"({"from":[{"collectionId":"Units"}],"where":{"unaryFilter":{"field":{"fieldPath":"n"},"op":"IS_NULL"}}})")
            << 400 << "INVALID_ARGUMENT";
        // Filter values are checked like document values: two is not an integer.
        invalid("query: bad filter value")
            << "POST" << query
            << withQuery(
                   R"({"from":[{"collectionId":"Units"}],"where":{"fieldFilter":{"field":{"fieldPath":"n"},"op":"EQUAL","value":{"integerValue":"two"}}}})")
            << 400 << "INVALID_ARGUMENT";
        // Equality with an array value is refused, even with an empty one.
        invalid("query: array equality")
            << "POST" << query
            << withQuery(
                   R"({"from":[{"collectionId":"Units"}],"where":{"fieldFilter":{"field":{"fieldPath":"n"},"op":"EQUAL","value":{"arrayValue":{}}}}})")
            << 400 << "INVALID_ARGUMENT";
        // "a b" is not a valid unquoted field path, and UP is not a direction.
        invalid("query: bad order path")
            << "POST" << query
            << withQuery(R"({"from":[{"collectionId":"Units"}],"orderBy":[{"field":{"fieldPath":"a b"}}]})")
            << 400 << "INVALID_ARGUMENT";
        invalid("query: unknown direction")
            << "POST" << query
            << withQuery(
                   R"({"from":[{"collectionId":"Units"}],"orderBy":[{"field":{"fieldPath":"n"},"direction":"UP"}]})")
            << 400 << "INVALID_ARGUMENT";
        // A negative limit and any offset are refused.
        invalid("query: negative limit")
            << "POST" << query << withQuery(R"({"from":[{"collectionId":"Units"}],"limit":-1})") << 400
            << "INVALID_ARGUMENT";
        invalid("query: offset") << "POST" << query
                                 << withQuery(R"({"from":[{"collectionId":"Units"}],"offset":1})") << 400
                                 << "INVALID_ARGUMENT";
        // Queries run only from the documents root; one under a document path is refused.
        invalid("query under a document")
            << "POST"
            << "{D}/Units/u1:runQuery" << withQuery("{}") << 400 << "INVALID_ARGUMENT";

        // The aggregation rows post to :runAggregationQuery; withCount puts the given aggregations
        // beside a query over Units.
        const QString count = "{D}:runAggregationQuery";
        const auto withCount = [](const char* aggregations) {
            return QString(
                       R"({"structuredAggregationQuery":{"structuredQuery":{"from":[{"collectionId":"Units"}]},"aggregations":%1}})")
                .arg(aggregations);
        };
        invalid("count: malformed JSON") << "POST" << count << "{" << 400 << "INVALID_ARGUMENT";
        invalid("count: empty body") << "POST" << count << "{}" << 400 << "INVALID_ARGUMENT";
        // readTime beside structuredAggregationQuery is an unknown top-level member.
        invalid("count: unknown top-level member")
            << "POST" << count
            << R"({"structuredAggregationQuery":{"structuredQuery":{"from":[{"collectionId":"Units"}]},"aggregations":[{"alias":"c","count":{}}]},"readTime":"2026-01-01T00:00:00Z"})"
            << 400 << "INVALID_ARGUMENT";
        invalid("count: no structured query")
            << "POST" << count
            << R"({"structuredAggregationQuery":{"aggregations":[{"alias":"c","count":{}}]}})" << 400
            << "INVALID_ARGUMENT";
        // The inner structured query is checked like a plain query, so its offset is refused here
        // too.
        invalid("count: bad structured query")
            << "POST" << count
            << R"({"structuredAggregationQuery":{"structuredQuery":{"from":[{"collectionId":"Units"}],"offset":1},"aggregations":[{"alias":"c","count":{}}]}})"
            << 400 << "INVALID_ARGUMENT";
        // The aggregations member must be present and hold at least one aggregation, and sum is
        // refused.
        invalid("count: no aggregations")
            << "POST" << count
            << R"({"structuredAggregationQuery":{"structuredQuery":{"from":[{"collectionId":"Units"}]}}})"
            << 400 << "INVALID_ARGUMENT";
        invalid("count: empty aggregations")
            << "POST" << count << withCount("[]") << 400 << "INVALID_ARGUMENT";
        invalid("count: sum") << "POST" << count
                              << withCount(R"([{"alias":"s","sum":{"field":{"fieldPath":"n"}}}])") << 400
                              << "INVALID_ARGUMENT";
        // Each count needs an alias, and an alias may be used only once.
        invalid("count: no alias") << "POST" << count << withCount(R"([{"count":{}}])") << 400
                                   << "INVALID_ARGUMENT";
        invalid("count: alias twice")
            << "POST" << count << withCount(R"([{"alias":"c","count":{}},{"alias":"c","count":{}}])") << 400
            << "INVALID_ARGUMENT";
        // atMost is not a count member, and upTo must be a positive number, so 0 and many are
        // refused.
        invalid("count: unknown count member")
            << "POST" << count << withCount(R"([{"alias":"c","count":{"atMost":"3"}}])") << 400
            << "INVALID_ARGUMENT";
        invalid("count: upTo zero") << "POST" << count << withCount(R"([{"alias":"c","count":{"upTo":"0"}}])")
                                    << 400 << "INVALID_ARGUMENT";
        invalid("count: upTo not a number")
            << "POST" << count << withCount(R"([{"alias":"c","count":{"upTo":"many"}}])") << 400
            << "INVALID_ARGUMENT";
        // The aggregation endpoint takes no query parameters, here a transaction.
        invalid("count: query parameter")
            << "POST" << count + "?transaction=x" << withCount(R"([{"alias":"c","count":{}}])") << 400
            << "INVALID_ARGUMENT";

        // Joins count copies of term with commas, with %1 in copy i replaced by i; repeated("f%1",
        // 3) gives "f0,f1,f2".
        const auto repeated = [](const QString& term, int count) {
            QStringList terms;
            for (int i = 0; i < count; ++i)
                terms << QString(term).arg(i);
            return terms.join(',');
        };
        // Orderings on f0 up to f63 are too many.
        invalid("query: 64 orderings")
            << "POST" << query
            << withQuery(qPrintable(QString(R"({"from":[{"collectionId":"Units"}],"orderBy":[%1]})")
                                        .arg(repeated(R"({"field":{"fieldPath":"f%1"}})", 64))))
            << 400 << "INVALID_ARGUMENT";
        // 33 orderings are refused as well, so any limit on orderings lies below 33.
        invalid("query: 33 orderings")
            << "POST" << query
            << withQuery(qPrintable(QString(R"({"from":[{"collectionId":"Units"}],"orderBy":[%1]})")
                                        .arg(repeated(R"({"field":{"fieldPath":"f%1"}})", 33))))
            << 400 << "INVALID_ARGUMENT";
        // One equality filter on field f%1, numbered by repeated.
        const QString equalTerm =
            R"({"fieldFilter":{"field":{"fieldPath":"f%1"},"op":"EQUAL","value":{"stringValue":"x"}}})";
        // 64 equality filters in one flat AND are refused.
        invalid("query: 64 filters")
            << "POST" << query
            << withQuery(qPrintable(
                   QString(
                       R"({"from":[{"collectionId":"Units"}],"where":{"compositeFilter":{"op":"AND","filters":[%1]}}})")
                       .arg(repeated(equalTerm, 64))))
            << 400 << "INVALID_ARGUMENT";
        // 16 filters in an inner AND plus 15 beside it in the outer AND make 31 equality filters
        // in all, and the query is refused.
        invalid("query: 31 filters in nested ANDs")
            << "POST" << query
            << withQuery(qPrintable(
                   QString(
                       R"({"from":[{"collectionId":"Units"}],"where":{"compositeFilter":{"op":"AND","filters":[{"compositeFilter":{"op":"AND","filters":[%1]}},%2]}}})")
                       .arg(repeated(equalTerm, 16), repeated(equalTerm, 15))))
            << 400 << "INVALID_ARGUMENT";

        // Control characters in ids are refused: %00 is NUL, %0A a line break and %7F the delete
        // character, in document ids given by path or by documentId and in a collection id.
        invalid("NUL in a document id") << "PATCH"
                                        << "{D}/Units/a%00b"
                                        << R"({"fields":{}})" << 400 << "INVALID_ARGUMENT";
        invalid("line break in a document id") << "PATCH"
                                               << "{D}/Units/a%0Ab"
                                               << R"({"fields":{}})" << 400 << "INVALID_ARGUMENT";
        invalid("NUL in a chosen document id") << "POST"
                                               << "{D}/Units?documentId=a%00b"
                                               << R"({"fields":{}})" << 400 << "INVALID_ARGUMENT";
        invalid("control character in a collection id") << "POST"
                                                        << "{D}/Un%7Fits"
                                                        << R"({"fields":{}})" << 400 << "INVALID_ARGUMENT";

        // A project other than the one in documentsPath gets 404 for reads, writes, creates,
        // deletes and queries alike; the export check shows that the write did not reach u1.
        invalid("other project: read") << "GET"
                                       << "/v1/projects/other-project/databases/(default)/documents/Units/u1"
                                       << "" << 404 << "NOT_FOUND";
        invalid("other project: write")
            << "PATCH"
            << "/v1/projects/other-project/databases/(default)/documents/Units/u1"
            << R"({"fields":{"name":{"stringValue":"overwritten"}}})" << 404 << "NOT_FOUND";
        invalid("other project: create")
            << "POST"
            << "/v1/projects/other-project/databases/(default)/documents/Units?documentId=u2"
            << R"({"fields":{}})" << 404 << "NOT_FOUND";
        invalid("other project: delete")
            << "DELETE"
            << "/v1/projects/other-project/databases/(default)/documents/Units/u1"
            << "" << 404 << "NOT_FOUND";
        invalid("other project: query")
            << "POST"
            << "/v1/projects/other-project/databases/(default)/documents:runQuery"
            << withQuery(R"({"from":[{"collectionId":"Units"}]})") << 404 << "NOT_FOUND";

        // %FF%FE and %FF decode to bytes that are not UTF-8: refused as a bad parameter name, and
        // with 404 as a project.
        invalid("parameter name not UTF-8") << "POST"
                                            << "{D}/Units?%FF%FE=1"
                                            << "{}" << 400 << "INVALID_ARGUMENT";
        invalid("project not UTF-8") << "GET"
                                     << "/v1/projects/%FF/databases/(default)/documents/Units/u1"
                                     << "" << 404 << "NOT_FOUND";

        // A path that stops at the database and the :commit method match no route.
        invalid("unknown route") << "GET"
                                 << "/v1/projects/p/databases/(default)"
                                 << "" << 404 << "NOT_FOUND";
        invalid("unsupported method") << "POST"
                                      << "{D}:commit"
                                      << "{}" << 404 << "NOT_FOUND";
        // Only the (default) database is served, so other gets 404.
        invalid("other database") << "GET"
                                  << "/v1/projects/p/databases/other/documents/Units"
                                  << "" << 404 << "NOT_FOUND";
    }

    // Creates u1 first so that the update and delete rows meet an existing document, takes a
    // snapshot of the export, sends the row's request, then checks the error body and that the
    // export is unchanged.
    void refusedAndNothingChanges() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(int, status);
        QFETCH(QString, statusText);
        SignedInServer s;
        QCOMPARE(s.client.createDocument("Units", Json{{"name", stringValue("keep")}}, "u1").status, 200);
        const auto before = s.server.exportJson();

        const auto answer = send(s.client, method, path, body);
        QCOMPARE(answer.status, status);
        const Json& error = answer.body.at("error");
        // The error body repeats the HTTP status as a number in code, with the status text in
        // status and a text message.
        QCOMPARE(error.at("code"), status);
        QCOMPARE(qs(error.at("status").get<std::string>()), statusText);
        QVERIFY(error.at("message").is_string());

        // Comparing whole exports shows that no document was created, changed or removed.
        QCOMPARE(qs(s.server.exportJson()), qs(before));
    }

    // The parser's message quotes what it read, here bytes that are not UTF-8.
    void bodiesThatAreNotUtf8AreRefusedWithJson() {
        SignedInServer s;
        const auto before = s.server.exportJson();
        // The \xff bytes inside a member name make the body invalid UTF-8, and that is where the
        // parser's message would quote them.
        const std::string body = "{\"fields\":{\"a\":{\"inte\xff\xffgerValue\":\"1\"}}}";
        const auto content = s.client.post(std::string(ContentServerClient::documentsPath) + "/Units", body);
        QCOMPARE(content.status, 400);
        QCOMPARE(qs(content.body.at("error").at("status").get<std::string>()),
                 QStringLiteral("INVALID_ARGUMENT"));

        // The account endpoint gets the same kind of body, an e-mail made of one byte that is not
        // valid UTF-8.
        const auto account = s.client.post(std::string("/identitytoolkit.googleapis.com/v1/"
                                                       "accounts:signInWithPassword?key=") +
                                               ContentServerClient::apiKey,
                                           std::string("{\"email\":\"\xff\"}"));
        QCOMPARE(account.status, 400);
        QVERIFY(account.body.at("error").at("message").is_string());
        // Neither refused request changed the store.
        QCOMPARE(qs(s.server.exportJson()), qs(before));
    }

    void oversizedBodiesAreRefused() {
        SignedInServer s;
        const auto before = s.server.exportJson();
        // The value alone is 10 × 1024 × 1024 = 10,485,760 bytes of x, so the body is a little
        // over 10 MiB.
        const std::string huge =
            Json{{"fields", {{"a", stringValue(std::string(10 * 1024 * 1024, 'x'))}}}}.dump();
        const auto content = s.client.post(std::string(ContentServerClient::documentsPath) + "/Units", huge);
        QCOMPARE(content.status, 400);
        QCOMPARE(qs(content.body.at("error").at("status").get<std::string>()),
                 QStringLiteral("INVALID_ARGUMENT"));

        const auto account = s.client.post(std::string("/identitytoolkit.googleapis.com/v1/"
                                                       "accounts:signInWithPassword?key=") +
                                               ContentServerClient::apiKey,
                                           huge);
        QCOMPARE(account.status, 400);
        // For the account endpoint the error body must hold an errors array.
        QVERIFY(account.body.at("error").at("errors").is_array());
        QCOMPARE(qs(s.server.exportJson()), qs(before));
    }
};

QTEST_GUILESS_MAIN(ContentServerBadInputTest)
#include "content_server_bad_input_test.moc"
