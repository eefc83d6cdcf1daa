/*
 * Checks the nesting guard that keeps over-deep service answers from being parsed.
 * nestedDeeperThan counts bracket depth only outside JSON strings, honouring backslash escapes.
 * parseAnswerJson gives a discarded value for text nested past maxAnswerNesting or for broken
 * text.
 */
#include "backend/answer_json.h"

#include <QtTest>
#include <string>

using namespace quillmere;

class AnswerJsonTest final : public QObject {
    Q_OBJECT

private slots:
    void nestingIsCountedOutsideStrings_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("deeper");
        // Depth is the number of brackets open at once, so {"a": [1]} reaches 2 and exceeds limit
        // 1. In [[1], [2], {...}] the depth falls back after each close and never passes 2.
        QTest::newRow("flat map at the limit") << QByteArray("{\"a\": 1}") << 1 << false;
        QTest::newRow("one level past the limit") << QByteArray("{\"a\": [1]}") << 1 << true;
        QTest::newRow("closed levels do not add up") << QByteArray("[[1], [2], {\"b\": 3}]") << 2 << false;
        QTest::newRow("brackets inside a string") << QByteArray("[\"[[[{{{\"]") << 1 << false;
        QTest::newRow("escaped quote inside a string") << QByteArray("[\"\\\"[[[\", \"\\\\\"]") << 1 << false;
        // The JSON string here holds one escaped backslash, so the quote after it closes the
        // string and [[1]] is counted: depth 3 against limit 2.
        QTest::newRow("escaped backslash ends the string") << QByteArray("[\"\\\\\", [[1]]]") << 2 << true;
    }
    void nestingIsCountedOutsideStrings() {
        QFETCH(QByteArray, text);
        QFETCH(int, limit);
        QFETCH(bool, deeper);
        QCOMPARE(nestedDeeperThan(std::string_view(text.constData(), text.size()), limit), deeper);
    }

    void answersDeeperThanTheServicesCanSendAreDiscarded() {
        const auto nested = [](int depth) {
            return QByteArray::fromStdString(std::string(depth, '[') + std::string(depth, ']'));
        };
        // Exactly maxAnswerNesting levels parse; one level more is refused.
        QVERIFY(!parseAnswerJson<nlohmann::ordered_json>(nested(maxAnswerNesting)).is_discarded());
        QVERIFY(parseAnswerJson<nlohmann::ordered_json>(nested(maxAnswerNesting + 1)).is_discarded());
        QVERIFY(parseAnswerJson<nlohmann::json>(nested(1000000)).is_discarded());
        QVERIFY(parseAnswerJson<nlohmann::json>("{\"a\": ").is_discarded());
    }
};

QTEST_GUILESS_MAIN(AnswerJsonTest)
#include "answer_json_test.moc"
