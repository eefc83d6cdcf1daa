/*
 * Table-driven test of decodeCountAnswer, which reads the count out of a Firestore aggregation
 * answer that has already been parsed as ordered JSON. Rows with a valid count expect the integer
 * back. Negative, fractional, out-of-range or missing counts expect a StoreError exception.
 */
#include "backend/firestore_client.h"
#include "backend/service_error.h"

#include <QtTest>
#include <optional>

// Registers std::optional<qint64> as a metatype so it can serve as a QTest data column.
Q_DECLARE_METATYPE(std::optional<qint64>)

using namespace quillmere;
using nlohmann::ordered_json;

class StoreAnswersTest final : public QObject {
    Q_OBJECT

private slots:
    void countAnswers_data() {
        QTest::addColumn<QByteArray>("answer");
        // Absent when the answer is malformed.
        QTest::addColumn<std::optional<qint64>>("count");
        // Splices the given JSON text raw as the integerValue of the count field inside a
        // one-element result array. For example, withCount("7") gives a bare number and
        // withCount(R"("42")") gives quoted text, so both encodings are exercised.
        const auto withCount = [](const char* value) {
            return QByteArray(R"([{"result":{"aggregateFields":{"count":{"integerValue":)") + value + "}}}}]";
        };
        QTest::newRow("decimal text") << withCount(R"("42")") << std::optional<qint64>(42);
        QTest::newRow("number") << withCount("7") << std::optional<qint64>(7);
        // 9223372036854775807 is the largest qint64, so it is the highest count accepted. The row
        // with 18446744073709551615 lies just beyond what a signed 64-bit value holds.
        QTest::newRow("largest count")
            << withCount("9223372036854775807") << std::optional<qint64>(9223372036854775807LL);
        QTest::newRow("negative text") << withCount(R"("-1")") << std::optional<qint64>();
        QTest::newRow("negative number") << withCount("-5") << std::optional<qint64>();
        QTest::newRow("number beyond 64 bits")
            << withCount("18446744073709551615") << std::optional<qint64>();
        QTest::newRow("fraction") << withCount("1.5") << std::optional<qint64>();
        QTest::newRow("no count") << QByteArray(R"([{"readTime":"2026-12-14T10:00:00Z"}])")
                                  << std::optional<qint64>();
    }
    void countAnswers() {
        QFETCH(QByteArray, answer);
        QFETCH(std::optional<qint64>, count);
        const ordered_json parsed = ordered_json::parse(answer.toStdString());
        // An empty optional in the count column selects the branch that expects a throw.
        if (count) {
            QCOMPARE(decodeCountAnswer(parsed), *count);
        } else {
            QVERIFY_THROWS_EXCEPTION(StoreError, decodeCountAnswer(parsed));
        }
    }
};

QTEST_GUILESS_MAIN(StoreAnswersTest)
#include "store_answers_test.moc"
