/*
 * Checks the conversion between plain JSON and the store's typed JSON, where each value becomes a
 * one-key object naming its kind. Single values go through toTypedValue and fromTypedValue, and
 * whole field maps through toTypedFields and fromTypedFields with their key order kept. Reading
 * also accepts spellings the store may send that writing never produces, and throws
 * std::invalid_argument on malformed input. quotedFieldPathSegment is checked for which names get
 * backtick quoting.
 */
#include "backend/firestore_value.h"

#include <QtTest>
#include <stdexcept>

// Lets ordered_json, which keeps keys in insertion order, serve as a test data column.
Q_DECLARE_METATYPE(nlohmann::ordered_json)

using namespace quillmere;
using nlohmann::ordered_json;

class FirestoreValueTest : public QObject {
    Q_OBJECT

private slots:
    void encodesEachKind_data() {
        QTest::addColumn<ordered_json>("plain");
        QTest::addColumn<ordered_json>("typed");

        QTest::newRow("text") << ordered_json("x") << ordered_json{{"stringValue", "x"}};
        QTest::newRow("integer as decimal text") << ordered_json(-5) << ordered_json{{"integerValue", "-5"}};
        // Integers are written as decimal text. 9007199254740993 is 2^53 + 1, which a double
        // cannot hold exactly, so the text keeps its last digit.
        QTest::newRow("large integer")
            << ordered_json(9007199254740993LL) << ordered_json{{"integerValue", "9007199254740993"}};
        QTest::newRow("real") << ordered_json(1.5) << ordered_json{{"doubleValue", 1.5}};
        QTest::newRow("boolean") << ordered_json(true) << ordered_json{{"booleanValue", true}};
        QTest::newRow("null") << ordered_json(nullptr) << ordered_json{{"nullValue", nullptr}};
        // An empty list or map is written with an empty object, with no "values" or "fields" key,
        // and reads back as empty.
        QTest::newRow("empty list") << ordered_json::array()
                                    << ordered_json{{"arrayValue", ordered_json::object()}};
        QTest::newRow("list")
            << ordered_json::array({"a", 1})
            << ordered_json{{"arrayValue", {{"values", {{{"stringValue", "a"}}, {{"integerValue", "1"}}}}}}};
        QTest::newRow("empty map") << ordered_json::object()
                                   << ordered_json{{"mapValue", ordered_json::object()}};
        QTest::newRow("nested map")
            << ordered_json{{"b", {{"c", nullptr}}}}
            << ordered_json{
                   {"mapValue",
                    {{"fields", {{"b", {{"mapValue", {{"fields", {{"c", {{"nullValue", nullptr}}}}}}}}}}}}}};
    }

    // Each row is checked in both directions, so the two conversions undo each other for these
    // values.
    void encodesEachKind() {
        QFETCH(ordered_json, plain);
        QFETCH(ordered_json, typed);
        QCOMPARE(toTypedValue(plain), typed);
        QCOMPARE(fromTypedValue(typed), plain);
    }

    // Key "z" comes first, so any sorting of keys would show. The dumped text is compared as well,
    // since it spells out the key order.
    void fieldMapsRoundTripInOrder() {
        const ordered_json plain = {{"z", "last key first"},
                                    {"a", ordered_json::array({"x", ordered_json::array(), true})},
                                    {"m", {{"inner", 2.25}, {"empty", ordered_json::object()}}}};
        const ordered_json typed = toTypedFields(plain);
        QCOMPARE(QString::fromStdString(typed.begin().key()), QStringLiteral("z"));
        const ordered_json back = fromTypedFields(typed);
        QCOMPARE(back, plain);
        QCOMPARE(back.dump(), plain.dump());
    }

    void readsTheStoresOtherSpellings_data() {
        QTest::addColumn<ordered_json>("typed");
        QTest::addColumn<ordered_json>("plain");

        // These forms read back to plain values but are not what toTypedValue writes, so they are
        // checked one way only. They are an integer as a JSON number, null as the text NULL_VALUE,
        // a timestamp as its text, and a geo point as a plain latitude and longitude map.
        QTest::newRow("integer as number") << ordered_json{{"integerValue", 7}} << ordered_json(7);
        QTest::newRow("NULL_VALUE") << ordered_json{{"nullValue", "NULL_VALUE"}} << ordered_json(nullptr);
        QTest::newRow("timestamp") << ordered_json{{"timestampValue", "2026-12-14T10:00:00Z"}}
                                   << ordered_json("2026-12-14T10:00:00Z");
        QTest::newRow("geo point") << ordered_json{{"geoPointValue",
                                                    {{"latitude", 1.5}, {"longitude", -2.0}}}}
                                   << ordered_json{{"latitude", 1.5}, {"longitude", -2.0}};
    }

    void readsTheStoresOtherSpellings() {
        QFETCH(ordered_json, typed);
        QFETCH(ordered_json, plain);
        QCOMPARE(fromTypedValue(typed), plain);
    }

    void rejectsMalformedValues_data() {
        QTest::addColumn<ordered_json>("typed");

        QTest::newRow("not an object") << ordered_json("x");
        QTest::newRow("two kinds") << ordered_json{{"stringValue", "x"}, {"integerValue", "1"}};
        QTest::newRow("unknown kind") << ordered_json{{"textValue", "x"}};
        QTest::newRow("integer text with letters") << ordered_json{{"integerValue", "12a"}};
        // Twenty nines exceed the largest 64-bit signed integer.
        QTest::newRow("integer out of range") << ordered_json{{"integerValue", "99999999999999999999"}};
        QTest::newRow("text as number") << ordered_json{{"stringValue", 1}};
        QTest::newRow("values not a list") << ordered_json{{"arrayValue", {{"values", "x"}}}};
        // An error inside one list element fails the whole value.
        QTest::newRow("malformed element") << ordered_json{{"arrayValue", {{"values", {{{"nope", 1}}}}}}};
    }

    void rejectsMalformedValues() {
        QFETCH(ordered_json, typed);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, fromTypedValue(typed));
    }

    void quotesFieldPathSegments_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("segment");

        // Names made of ASCII letters, digits and underscores, not starting with a digit, stay
        // bare. Any other name is wrapped in backticks, with backticks and backslashes inside
        // escaped by a backslash.
        QTest::newRow("simple") << "lastUpdatedAt"
                                << "lastUpdatedAt";
        QTest::newRow("underscore and digits") << "_a1"
                                               << "_a1";
        QTest::newRow("leading digit") << "1st"
                                       << "`1st`";
        QTest::newRow("dot") << "a.b"
                             << "`a.b`";
        QTest::newRow("dash and space") << "my field-x"
                                        << "`my field-x`";
        // The C++ literals hold a`b and a\b, whose segments are `a\`b` and `a\\b`.
        QTest::newRow("backtick") << "a`b"
                                  << "`a\\`b`";
        QTest::newRow("backslash") << "a\\b"
                                   << "`a\\\\b`";
        QTest::newRow("non-ASCII") << QString::fromUtf8("fé") << QString::fromUtf8("`fé`");
    }

    void quotesFieldPathSegments() {
        QFETCH(QString, name);
        QFETCH(QString, segment);
        QCOMPARE(quotedFieldPathSegment(name), segment);
    }
};

QTEST_GUILESS_MAIN(FirestoreValueTest)
#include "firestore_value_test.moc"
