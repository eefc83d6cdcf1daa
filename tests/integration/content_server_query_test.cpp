// runQuery on the local content server: filters, the content store's ordering rules and the answer's shape.

#include "content_server_test_client.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using namespace quillmere::test;

namespace {

// A from clause naming one collection, as the one-element array a structured query takes.
Json from(const std::string& collection) {
    return Json::array({Json{{"collectionId", collection}}});
}

// One ordering wrapped in an array; callers that build longer orderings take element [0].
Json orderBy(const std::string& field, const std::string& direction = "ASCENDING") {
    return Json::array({Json{{"field", {{"fieldPath", field}}}, {"direction", direction}}});
}

// An EQUAL field filter; `field` may be a dotted path into maps.
Json equal(const std::string& field, const Json& value) {
    return Json{{"fieldFilter", {{"field", {{"fieldPath", field}}}, {"op", "EQUAL"}, {"value", value}}}};
}

// An AND of the given filters, which must already form a JSON array.
Json allOf(const Json& filters) {
    return Json{{"compositeFilter", {{"op", "AND"}, {"filters", filters}}}};
}

// Stores one document per text, id "d0", "d1", …, with the text in `field`.
void storeTexts(ContentServerClient& client, const std::string& collection, const std::string& field,
                const QStringList& texts) {
    // Ids follow list order, so d0 holds texts[0]; the expected orders below are written in these
    // ids.
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(client
                     .createDocument(collection, Json{{field, stringValue(texts[i].toStdString())}},
                                     "d" + std::to_string(i))
                     .status,
                 200);
}

QStringList fieldTexts(const Json& answer, const std::string& field) {
    // Entries without a document, such as the lone readTime entry of an empty answer, are skipped.
    // Every other entry must carry `field` as a stringValue.
    QStringList texts;
    for (const auto& entry : answer)
        if (entry.contains("document"))
            texts << qs(entry["document"]["fields"][field]["stringValue"].get<std::string>());
    return texts;
}

// The answer of a count under the alias "count", or -1 when the answer is not of that shape.
std::int64_t countOf(ContentServerClient& client, const Json& structuredQuery,
                     const Json& count = Json::object()) {
    // Asks for one count under the alias "count"; `count` is the count object itself, either empty
    // or holding an upTo.
    const auto answer =
        client.post(std::string(ContentServerClient::documentsPath) + ":runAggregationQuery",
                    Json{{"structuredAggregationQuery",
                          {{"structuredQuery", structuredQuery},
                           {"aggregations", Json::array({Json{{"alias", "count"}, {"count", count}}})}}}});
    // Any answer that is not a single 200 entry with a readTime text gives -1, which no expected
    // count equals.
    if (answer.status != 200 || !answer.body.is_array() || answer.body.size() != 1 ||
        !answer.body[0].at("readTime").is_string())
        return -1;
    // Counts come back as integerValue text, so {"integerValue":"7"} is parsed to 7.
    return std::stoll(
        answer.body[0]["result"]["aggregateFields"]["count"]["integerValue"].get<std::string>());
}

} // namespace

class ContentServerQueryTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs stored texts with their order by raw UTF-8 bytes, so digits come before
    // capitals and capitals before small letters. "10th Grade" precedes "1st Grade" because '0' is
    // below 's'. "Apple" and "Zebra" precede "apple". "1" precedes "10" because a prefix sorts
    // first. "Émile" begins with a byte above 0x7F, so it follows every ASCII text.
    void textsOrderByUtf8Bytes_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("ordered");
        QTest::newRow("grades") << QStringList{"Pre-k", "Kindergarten", "1st Grade", "10th Grade"}
                                << QStringList{"10th Grade", "1st Grade", "Kindergarten", "Pre-k"};
        QTest::newRow("numbers as texts") << QStringList{"2", "10", "1"} << QStringList{"1", "10", "2"};
        QTest::newRow("upper case before lower case") << QStringList{"apple", "Zebra", "banana", "Apple"}
                                                      << QStringList{"Apple", "Zebra", "apple", "banana"};
        QTest::newRow("non-ASCII after ASCII") << QStringList{QString::fromUtf8("Émile"), "zeta", "Eve"}
                                               << QStringList{"Eve", "zeta", QString::fromUtf8("Émile")};
    }

    void textsOrderByUtf8Bytes() {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, ordered);
        SignedInServer s;
        storeTexts(s.client, "Curricula", "grade", stored);
        const auto answer =
            s.client.runQuery(Json{{"from", from("Curricula")}, {"orderBy", orderBy("grade")}});
        QCOMPARE(answer.status, 200);
        QCOMPARE(fieldTexts(answer.body, "grade"), ordered);
        // Every document entry carries its own readTime text.
        for (const auto& entry : answer.body)
            QVERIFY(entry.at("readTime").is_string());
    }

    // Ordering by "grade" drops the document that lacks the field, while the same query without
    // ordering still returns it.
    void documentsLackingTheOrderFieldAreLeftOut() {
        SignedInServer s;
        storeTexts(s.client, "Curricula", "grade", {"3rd Grade", "1st Grade"});
        s.client.createDocument("Curricula", Json{{"name", stringValue("no grade")}}, "nograde");
        const auto ordered =
            s.client.runQuery(Json{{"from", from("Curricula")}, {"orderBy", orderBy("grade")}});
        // d1 holds "1st Grade" and d0 holds "3rd Grade", so byte order reverses the creation
        // order.
        QCOMPARE(documentIds(ordered.body), (QStringList{"d1", "d0"}));
        const auto unordered = s.client.runQuery(Json{{"from", from("Curricula")}});
        QCOMPARE(documentIds(unordered.body), (QStringList{"d0", "d1", "nograde"}));
    }

    // One document per kind. The creation order is the exact reverse of the expected order, and
    // name order differs from both. The expected order is null, false before true, NaN before
    // every number, integers and doubles mixed by value (-10, 1.5, 2, 2.5), then timestamps,
    // texts, bytes, references, geo points, arrays and maps.
    void kindsOrderAcrossEachOther() {
        SignedInServer s;
        const std::vector<std::pair<std::string, Json>> values{
            {"map", Json{{"mapValue", {{"fields", {{"a", stringValue("x")}}}}}}},
            {"array", Json{{"arrayValue", {{"values", {stringValue("x")}}}}}},
            {"geo", Json{{"geoPointValue", {{"latitude", 1.0}, {"longitude", 2.0}}}}},
            {"reference", Json{{"referenceValue", "projects/p/databases/(default)/documents/C/x"}}},
            {"bytes", Json{{"bytesValue", "AAE="}}},
            {"text", stringValue("0")},
            {"time", Json{{"timestampValue", "2020-01-01T00:00:00Z"}}},
            {"two-and-half", Json{{"doubleValue", 2.5}}},
            {"two", Json{{"integerValue", "2"}}},
            {"one-and-half", Json{{"doubleValue", 1.5}}},
            {"minus-ten", Json{{"integerValue", "-10"}}},
            {"nan", Json{{"doubleValue", "NaN"}}},
            {"true", Json{{"booleanValue", true}}},
            {"false", Json{{"booleanValue", false}}},
            {"null", Json{{"nullValue", nullptr}}},
        };
        for (const auto& [id, value] : values)
            QCOMPARE(s.client.createDocument("Mixed", Json{{"v", value}}, id).status, 200);
        const auto answer = s.client.runQuery(Json{{"from", from("Mixed")}, {"orderBy", orderBy("v")}});
        QCOMPARE(documentIds(answer.body),
                 (QStringList{"null", "false", "true", "nan", "minus-ten", "one-and-half", "two",
                              "two-and-half", "time", "text", "bytes", "reference", "geo", "array", "map"}));
    }

    // All three documents hold "1", so the tie falls to the document name: created as c, a, b,
    // they are answered as a, b, c.
    void equalValuesAreOrderedByName() {
        SignedInServer s;
        for (const auto* id : {"c", "a", "b"})
            s.client.createDocument("Units", Json{{"number", stringValue("1")}}, id);
        const auto ascending =
            s.client.runQuery(Json{{"from", from("Units")}, {"orderBy", orderBy("number")}});
        QCOMPARE(documentIds(ascending.body), (QStringList{"a", "b", "c"}));
    }

    // Stores "1", "2", "10" and "2" as d0 to d3.
    void descendingOrderAndLimit() {
        SignedInServer s;
        storeTexts(s.client, "Units", "number", {"1", "2", "10", "2"});
        const auto descending =
            s.client.runQuery(Json{{"from", from("Units")}, {"orderBy", orderBy("number", "DESCENDING")}});
        // Descending by bytes gives the two "2"s first, d3 before d1, so ties by name are reversed
        // as well. Then come "10" (d2) and "1" (d0).
        QCOMPARE(documentIds(descending.body), (QStringList{"d3", "d1", "d2", "d0"}));
        const auto limited =
            s.client.runQuery(Json{{"from", from("Units")}, {"orderBy", orderBy("number")}, {"limit", 2}});
        QCOMPARE(fieldTexts(limited.body, "number"), (QStringList{"1", "10"}));
    }

    // Under AND both equality filters must hold. a and d have unit and u1; b fails on refType and
    // c fails on refId.
    void filtersJoinedByAnd() {
        SignedInServer s;
        const auto document = [](const char* name, const char* refType, const char* refId) {
            return Json{{"name", stringValue(name)},
                        {"refType", stringValue(refType)},
                        {"refId", stringValue(refId)}};
        };
        s.client.createDocument("Documents", document("Map", "unit", "u1"), "a");
        s.client.createDocument("Documents", document("Hymn", "lesson", "u1"), "b");
        s.client.createDocument("Documents", document("Card", "unit", "u2"), "c");
        s.client.createDocument("Documents", document("Atlas", "unit", "u1"), "d");

        const auto both = s.client.runQuery(Json{
            {"from", from("Documents")},
            {"where",
             allOf(Json::array({equal("refType", stringValue("unit")), equal("refId", stringValue("u1"))}))},
            {"orderBy", orderBy("name")}});
        QCOMPARE(fieldTexts(both.body, "name"), (QStringList{"Atlas", "Map"}));

        const auto one = s.client.runQuery(Json{{"from", from("Documents")},
                                                {"where", equal("refType", stringValue("unit"))},
                                                {"orderBy", orderBy("name")}});
        // With only the refType filter, c joins the results: Atlas, Card, Map.
        QCOMPARE(fieldTexts(one.body, "name"), (QStringList{"Atlas", "Card", "Map"}));
    }

    // Equality compares values. Integer 1 equals double 1.0, and one instant written in two zones
    // is equal (12:00 Z and 14:00 at +02:00). Null matches whether it is written as null or as
    // "NULL_VALUE". Neither a text nor a boolean equals a number, and texts compare
    // case-sensitively.
    void equalityComparesValuesNotEncodings_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("matches");
        QTest::newRow("integer equals double") << R"({"integerValue":"1"})"
                                               << R"({"doubleValue":1.0})" << true;
        QTest::newRow("text is not a number") << R"({"stringValue":"1"})"
                                              << R"({"integerValue":"1"})" << false;
        QTest::newRow("true is not one") << R"({"booleanValue":true})"
                                         << R"({"integerValue":"1"})" << false;
        QTest::newRow("same time in other zones")
            << R"({"timestampValue":"2026-01-01T12:00:00Z"})"
            << R"({"timestampValue":"2026-01-01T14:00:00+02:00"})" << true;
        QTest::newRow("null") << R"({"nullValue":null})"
                              << R"({"nullValue":"NULL_VALUE"})" << true;
        QTest::newRow("letter case matters") << R"({"stringValue":"A@example.org"})"
                                             << R"({"stringValue":"a@example.org"})" << false;
    }

    void equalityComparesValuesNotEncodings() {
        QFETCH(QString, stored);
        QFETCH(QString, filter);
        QFETCH(bool, matches);
        SignedInServer s;
        // One document "d" holding the row's stored value under "v".
        s.client.createDocument("Values", Json{{"v", Json::parse(stored.toStdString())}}, "d");
        const auto answer = s.client.runQuery(
            Json{{"from", from("Values")}, {"where", equal("v", Json::parse(filter.toStdString()))}});
        // Expects d alone when the row says the values match, and no document otherwise.
        QCOMPARE(documentIds(answer.body), matches ? QStringList{"d"} : QStringList{});
    }

    void filterOnANestedField() {
        SignedInServer s;
        const auto lesson = [](const char* song) {
            return Json{{"lessonPreparation", {{"mapValue", {{"fields", {{"song", stringValue(song)}}}}}}}};
        };
        s.client.createDocument("Lessons", lesson("Joy"), "a");
        s.client.createDocument("Lessons", lesson("Peace"), "b");
        // The dotted path reaches the "song" field inside the map held by "lessonPreparation".
        const auto answer = s.client.runQuery(Json{
            {"from", from("Lessons")}, {"where", equal("lessonPreparation.song", stringValue("Peace"))}});
        QCOMPARE(documentIds(answer.body), QStringList{"b"});
    }

    // Even with nothing matched, the answer is a one-element array whose only key is readTime.
    // Ordering on "number", a field no document has, does not change that.
    void noMatchIsOneElementWithOnlyReadTime() {
        SignedInServer s;
        storeTexts(s.client, "Units", "curriculumId", {"c1"});
        const auto answer = s.client.runQuery(Json{{"from", from("Units")},
                                                   {"where", equal("curriculumId", stringValue("c2"))},
                                                   {"orderBy", orderBy("number")}});
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.body.is_array());
        QCOMPARE(answer.body.size(), std::size_t{1});
        QCOMPARE(answer.body[0].size(), std::size_t{1});
        QVERIFY(answer.body[0].at("readTime").is_string());
    }

    // The field index must follow every write, or queries answer from stale values.
    void queriesFollowUpdatesAndDeletes() {
        SignedInServer s;
        storeTexts(s.client, "Units", "curriculumId", {"c1", "c1"});
        const Json query{{"from", from("Units")}, {"where", equal("curriculumId", stringValue("c1"))}};
        QCOMPARE(documentIds(s.client.runQuery(query).body), (QStringList{"d0", "d1"}));

        // A masked patch changes only curriculumId, so d0 must drop out of the results.
        s.client.patch(std::string(ContentServerClient::documentsPath) +
                           "/Units/d0?updateMask.fieldPaths=curriculumId",
                       Json{{"fields", {{"curriculumId", stringValue("c2")}}}});
        QCOMPARE(documentIds(s.client.runQuery(query).body), QStringList{"d1"});

        // Deleting d1 leaves no match at all.
        s.client.remove(std::string(ContentServerClient::documentsPath) + "/Units/d1");
        QCOMPARE(documentIds(s.client.runQuery(query).body), QStringList{});

        // Without a mask the whole document is replaced, and its new curriculumId brings d0 back.
        s.client.patch(std::string(ContentServerClient::documentsPath) + "/Units/d0",
                       Json{{"fields", {{"curriculumId", stringValue("c1")}}}});
        QCOMPARE(documentIds(s.client.runQuery(query).body), QStringList{"d0"});
    }

    // Thirty equality filters and thirty-two orderings run over documents with fields f0 to f31,
    // all set to "x". The second document differs only in f29, which the last filter excludes, so
    // exactly one document must match.
    void queriesUpToTheCapsAreAnswered() {
        SignedInServer s;
        Json fields = Json::object();
        Json filters = Json::array();
        Json orderings = Json::array();
        for (int i = 0; i < 32; ++i) {
            const std::string name = "f" + std::to_string(i);
            fields[name] = stringValue("x");
            if (i < 30)
                filters.push_back(equal(name, stringValue("x")));
            // orderBy returns a one-element array; its element is appended to build the full list.
            orderings.push_back(orderBy(name)[0]);
        }
        QCOMPARE(s.client.createDocument("Units", fields, "match").status, 200);
        // Changes only what the next create sends; "match" is already stored.
        fields["f29"] = stringValue("y");
        QCOMPARE(s.client.createDocument("Units", fields, "other").status, 200);
        const auto answer = s.client.runQuery(
            Json{{"from", from("Units")}, {"where", allOf(filters)}, {"orderBy", orderings}});
        QCOMPARE(answer.status, 200);
        QCOMPARE(documentIds(answer.body), QStringList{"match"});
    }

    // The expected counts follow from the documents made in the test below. Units holds seven;
    // five are 1st grade (u0 to u3 and noterm), and two of those have term 2 (u1, u2). Six have a
    // term. upTo caps the count but never raises it, whether given as text or as a number, and a
    // query limit caps the count the same way.
    void countsWhatTheQueryWouldAnswer_data() {
        QTest::addColumn<QString>("structuredQuery");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("expected");
        const auto grade = [](const char* value) {
            return QString(
                       R"({"fieldFilter":{"field":{"fieldPath":"grade"},"op":"EQUAL","value":{"stringValue":"%1"}}})")
                .arg(value);
        };
        const auto term = [](const char* value) {
            return QString(
                       R"({"fieldFilter":{"field":{"fieldPath":"term"},"op":"EQUAL","value":{"integerValue":"%1"}}})")
                .arg(value);
        };
        const QString units = R"({"from":[{"collectionId":"Units"}]})";
        const auto where = [](const QString& filter) {
            return QString(R"({"from":[{"collectionId":"Units"}],"where":%1})").arg(filter);
        };
        // Takes two filter texts, unlike the Json helper of the same name, which it hides inside
        // this function.
        const auto allOf = [](const QString& a, const QString& b) {
            return QString(R"({"compositeFilter":{"op":"AND","filters":[%1,%2]}})").arg(a, b);
        };
        QTest::newRow("no filter") << units << "{}" << 7;
        // Empties holds two documents with no fields, and they still count.
        QTest::newRow("no filter, documents without fields too") << R"({"from":[{"collectionId":"Empties"}]})"
                                                                 << "{}" << 2;
        QTest::newRow("one filter") << where(grade("1st")) << "{}" << 5;
        QTest::newRow("one filter, no match") << where(grade("9th")) << "{}" << 0;
        QTest::newRow("AND") << where(allOf(grade("1st"), term("2"))) << "{}" << 2;
        QTest::newRow("AND, no match") << where(allOf(grade("2nd"), term("2"))) << "{}" << 0;
        QTest::newRow("upTo below the count") << where(grade("1st")) << R"({"upTo":"3"})" << 3;
        QTest::newRow("upTo as a number") << units << R"({"upTo":5})" << 5;
        QTest::newRow("upTo above the count") << where(grade("1st")) << R"({"upTo":"100"})" << 5;
        QTest::newRow("upTo without a filter") << units << R"({"upTo":"1"})" << 1;
        QTest::newRow("limit of the query") << R"({"from":[{"collectionId":"Units"}],"limit":2})"
                                            << "{}" << 2;
        QTest::newRow("ordering leaves out documents lacking its field")
            << R"({"from":[{"collectionId":"Units"}],"orderBy":[{"field":{"fieldPath":"term"}}]})"
            << "{}" << 6;
        // A collection that was never written counts 0, with or without a filter.
        QTest::newRow("empty collection") << R"({"from":[{"collectionId":"Nothing"}]})"
                                          << "{}" << 0;
        QTest::newRow("empty collection with a filter")
            << R"({"from":[{"collectionId":"Nothing"}],"where":)" + grade("1st") + "}"
            << "{}" << 0;
    }

    void countsWhatTheQueryWouldAnswer() {
        QFETCH(QString, structuredQuery);
        QFETCH(QString, count);
        QFETCH(int, expected);
        SignedInServer s;
        // Grade and term of u0 to u5; noterm and the documents in other collections are added
        // afterwards.
        const std::vector<std::pair<std::string, int>> units{{"1st", 1}, {"1st", 2}, {"1st", 2},
                                                             {"1st", 3}, {"2nd", 1}, {"3rd", 2}};
        for (std::size_t i = 0; i < units.size(); ++i)
            QCOMPARE(s.client
                         .createDocument("Units",
                                         Json{{"grade", stringValue(units[i].first)},
                                              {"term", {{"integerValue", std::to_string(units[i].second)}}}},
                                         "u" + std::to_string(i))
                         .status,
                     200);
        QCOMPARE(s.client.createDocument("Units", Json{{"grade", stringValue("1st")}}, "noterm").status, 200);
        QCOMPARE(s.client.createDocument("Empties", Json::object(), "e1").status, 200);
        QCOMPARE(s.client.createDocument("Empties", Json::object(), "e2").status, 200);
        // Another collection's documents with the same values must not count.
        QCOMPARE(s.client.createDocument("Lessons", Json{{"grade", stringValue("1st")}}, "l1").status, 200);

        QCOMPARE(
            countOf(s.client, Json::parse(structuredQuery.toStdString()), Json::parse(count.toStdString())),
            std::int64_t{expected});
    }

    // d0 and d1 are 1st and d2 is 2nd. A whole-document patch moves d2 into the count (3), and
    // deleting d0 takes one out (2).
    void countsFollowUpdatesAndDeletes() {
        SignedInServer s;
        storeTexts(s.client, "Units", "grade", {"1st", "1st", "2nd"});
        const Json firstGrade{{"from", from("Units")}, {"where", equal("grade", stringValue("1st"))}};
        QCOMPARE(countOf(s.client, firstGrade), std::int64_t{2});
        s.client.patch(std::string(ContentServerClient::documentsPath) + "/Units/d2",
                       Json{{"fields", {{"grade", stringValue("1st")}}}});
        QCOMPARE(countOf(s.client, firstGrade), std::int64_t{3});
        s.client.remove(std::string(ContentServerClient::documentsPath) + "/Units/d0");
        QCOMPARE(countOf(s.client, firstGrade), std::int64_t{2});
    }

    // The kept counts are checked after each kind of change: the collection total, the count per
    // grade, and the number of documents the query itself returns.
    void countsStayExactThroughMaskedUpdatesDeletesAndImports() {
        SignedInServer s;
        const std::string units = std::string(ContentServerClient::documentsPath) + "/Units/";
        const Json all{{"from", from("Units")}};
        const auto grade = [](const std::string& value) {
            return Json{{"from", from("Units")}, {"where", equal("grade", stringValue(value))}};
        };
        // Checks the collection total, the 1st and 2nd grade counts, and that the 1st-grade query
        // yields as many documents as its count.
        const auto expectCounts = [&](std::int64_t total, std::int64_t first, std::int64_t second) {
            QCOMPARE(countOf(s.client, all), total);
            QCOMPARE(countOf(s.client, grade("1st")), first);
            QCOMPARE(countOf(s.client, grade("2nd")), second);
            // Counts read from kept tables must agree with the documents the query yields.
            QCOMPARE(documentIds(s.client.runQuery(grade("1st")).body).size(), static_cast<qsizetype>(first));
        };
        // d0 and d1 are 1st and d2 is 2nd, plus one 1st-grade document in Lessons that must stay
        // out of the Units counts: 3, 2, 1.
        storeTexts(s.client, "Units", "grade", {"1st", "1st", "2nd"});
        s.client.createDocument("Lessons", Json{{"grade", stringValue("1st")}}, "l0");
        expectCounts(3, 2, 1);

        // The mask changes the counted field.
        QCOMPARE(s.client
                     .patch(units + "d0?updateMask.fieldPaths=grade",
                            Json{{"fields", {{"grade", stringValue("2nd")}}}})
                     .status,
                 200);
        // d0 moved from 1st to 2nd: 3, 1, 2.
        expectCounts(3, 1, 2);
        // The mask removes it: the document still counts in its collection.
        QCOMPARE(
            s.client.patch(units + "d1?updateMask.fieldPaths=grade", Json{{"fields", Json::object()}}).status,
            200);
        // d1 has lost its grade: 3, 0, 2.
        expectCounts(3, 0, 2);
        // The mask leaves it alone.
        QCOMPARE(s.client
                     .patch(units + "d2?updateMask.fieldPaths=term",
                            Json{{"fields", {{"term", {{"integerValue", "2"}}}}}})
                     .status,
                 200);
        // d2's grade is untouched, so the counts stay at 3, 0, 2.
        expectCounts(3, 0, 2);
        // A whole-document update that writes the same value again.
        QCOMPARE(s.client.patch(units + "d2", Json{{"fields", {{"grade", stringValue("2nd")}}}}).status, 200);
        // Writing the same value again changes no count.
        expectCounts(3, 0, 2);

        // Removing d0, now 2nd, gives 2, 0, 1.
        QCOMPARE(s.client.remove(units + "d0").status, 200);
        expectCounts(2, 0, 1);
        // Removing it again answers 200 but must not subtract a second time.
        QCOMPARE(s.client.remove(units + "d0").status, 200);
        expectCounts(2, 0, 1);

        // Replacing d2, which loses its old value, and adding two.
        s.server.importJson(Json::parse(R"({"collections":{"Units":[
            {"id":"d2","data":{"grade":"1st"}},{"id":"d7","data":{"grade":"1st"}},{"id":"d8","data":{}}]}})"));
        // After the import, Units holds d1 (no grade), d2 and d7 (1st) and d8 (no fields), giving
        // 4, 2, 0. d2's old 2nd no longer counts, and the plain "1st" in the import counts the
        // same as a stringValue.
        expectCounts(4, 2, 0);
        // Lessons keeps its one document through the Units import.
        QCOMPARE(countOf(s.client, Json{{"from", from("Lessons")}}), std::int64_t{1});
    }

    // The six stored terms are integer 2, double 2.0, text "2", null, false and integer 0. Either
    // number form matches both numeric twos, the text matches only itself, and false does not
    // match integer 0.
    void keptCountsMatchValuesAsTheIndexDoes_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("expected");
        QTest::newRow("integer matches the equal double") << R"({"integerValue":"2"})" << 2;
        QTest::newRow("double matches the equal integer") << R"({"doubleValue":2.0})" << 2;
        QTest::newRow("text is not a number") << R"({"stringValue":"2"})" << 1;
        QTest::newRow("null") << R"({"nullValue":null})" << 1;
        QTest::newRow("false") << R"({"booleanValue":false})" << 1;
    }

    void keptCountsMatchValuesAsTheIndexDoes() {
        QFETCH(QString, filter);
        QFETCH(int, expected);
        SignedInServer s;
        const std::vector<Json> values{
            Json{{"integerValue", "2"}},  Json{{"doubleValue", 2.0}},    stringValue("2"),
            Json{{"nullValue", nullptr}}, Json{{"booleanValue", false}}, Json{{"integerValue", "0"}}};
        for (std::size_t i = 0; i < values.size(); ++i)
            QCOMPARE(
                s.client.createDocument("Units", Json{{"term", values[i]}}, "u" + std::to_string(i)).status,
                200);
        const Json query{{"from", from("Units")},
                         {"where", equal("term", Json::parse(filter.toStdString()))}};
        // The count and the number of documents the query returns must agree.
        QCOMPARE(countOf(s.client, query), std::int64_t{expected});
        QCOMPARE(documentIds(s.client.runQuery(query).body).size(), expected);
    }

    // Builds a store, then removes its count tables and triggers and sets user_version to 2 before
    // reopening it. The counts must be right at once and keep following later writes.
    void countsOfAStoreFromTheFormerVersion() {
        QTemporaryDir directory;
        const QString file = directory.filePath("content.sqlite");
        {
            quillmere::content::ContentServer server(file.toStdString());
            server.importJson(Json::parse(R"({"collections":{
                "Units":[{"id":"u1","data":{"grade":"1st"}},{"id":"u2","data":{"grade":"1st"}},
                         {"id":"u3","data":{"grade":"2nd"}}],
                "Lessons":[{"id":"l1","data":{"grade":"1st"}}]}})"));
        }
        // As the former version left it: no kept counts.
        sqlite3* database = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &database), SQLITE_OK);
        // Drops the four triggers and the two count tables, leaves the documents in place, and
        // marks the schema as user_version 2.
        const int downgraded = sqlite3_exec(database,
                                            R"sql(DROP TRIGGER count_document; DROP TRIGGER uncount_document;
                  DROP TRIGGER count_value; DROP TRIGGER uncount_value;
                  DROP TABLE collection_counts; DROP TABLE value_counts;
                  PRAGMA user_version = 2;)sql",
                                            nullptr, nullptr, nullptr);
        // Closed before the check, so the handle is released even when the statements failed.
        sqlite3_close(database);
        QCOMPARE(downgraded, SQLITE_OK);

        quillmere::content::ContentServer server(file.toStdString());
        // A provider is added so the client can sign in; the value start() returns is what the
        // client connects to.
        server.addProvider(SignedInServer::email, SignedInServer::name, SignedInServer::password);
        ContentServerClient client(server.start());
        const auto signIn = client.signIn(SignedInServer::email, SignedInServer::password);
        QCOMPARE(signIn.status, 200);
        client.setIdToken(signIn.body.at("idToken").get<std::string>());
        const Json units{{"from", from("Units")}};
        const Json firstGrade{{"from", from("Units")}, {"where", equal("grade", stringValue("1st"))}};
        QCOMPARE(countOf(client, units), std::int64_t{3});
        QCOMPARE(countOf(client, firstGrade), std::int64_t{2});
        QCOMPARE(countOf(client, Json{{"from", from("Lessons")}}), std::int64_t{1});
        // The counts go on being kept after the migration.
        QCOMPARE(client.createDocument("Units", Json{{"grade", stringValue("1st")}}, "u4").status, 200);
        QCOMPARE(countOf(client, units), std::int64_t{4});
        QCOMPARE(countOf(client, firstGrade), std::int64_t{3});
    }

    // Two aggregations run over three documents: "all" counts 3, and "some", capped by upTo 2,
    // gives 2. The result is compared as text, so key order and the string form of each count
    // matter too.
    void severalCountsAnswerUnderTheirAliases() {
        SignedInServer s;
        storeTexts(s.client, "Units", "grade", {"1st", "1st", "2nd"});
        const auto answer = s.client.post(
            std::string(ContentServerClient::documentsPath) + ":runAggregationQuery",
            Json{{"structuredAggregationQuery",
                  {{"structuredQuery", {{"from", from("Units")}}},
                   {"aggregations", Json::array({Json{{"alias", "all"}, {"count", Json::object()}},
                                                 Json{{"alias", "some"}, {"count", {{"upTo", "2"}}}}})}}}});
        QCOMPARE(answer.status, 200);
        QCOMPARE(qs(answer.body[0]["result"]),
                 QStringLiteral(
                     R"({"aggregateFields":{"all":{"integerValue":"3"},"some":{"integerValue":"2"}}})"));
    }

    // A count request sent without a token must be refused with 401.
    void countNeedsAToken() {
        SignedInServer s;
        s.client.setIdToken("");
        const auto answer = s.client.post(
            std::string(ContentServerClient::documentsPath) + ":runAggregationQuery",
            Json{{"structuredAggregationQuery",
                  {{"structuredQuery", {{"from", from("Units")}}},
                   {"aggregations", Json::array({Json{{"alias", "count"}, {"count", Json::object()}}})}}}});
        QCOMPARE(answer.status, 401);
    }

    // Units and Lessons each hold a document named "x". The Lessons query must return only l, and
    // that document's full name must end in the Lessons path.
    void queriesStayInsideTheirCollection() {
        SignedInServer s;
        s.client.createDocument("Units", Json{{"name", stringValue("x")}}, "u");
        s.client.createDocument("Lessons", Json{{"name", stringValue("x")}}, "l");
        const auto answer =
            s.client.runQuery(Json{{"from", from("Lessons")}, {"where", equal("name", stringValue("x"))}});
        QCOMPARE(documentIds(answer.body), QStringList{"l"});
        QVERIFY(answer.body[0]["document"]["name"].get<std::string>().ends_with("/documents/Lessons/l"));
    }
};

QTEST_GUILESS_MAIN(ContentServerQueryTest)
#include "content_server_query_test.moc"
