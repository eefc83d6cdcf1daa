/*
 * Pins how toColor reads colour text into a 32-bit ARGB number and how colorText writes one back.
 * The first "#" is dropped wherever it sits, and a text six or seven characters long has ff put
 * before its digits. The rest is read as hexadecimal, keeping the low 32 bits, and anything that
 * is not plain hex throws std::invalid_argument. colorText writes lower-case hex with no leading
 * zeros, so a zero alpha does not survive a round trip.
 */
#include "helpers/color_text.h"

#include <QtTest>
#include <stdexcept>

// Lets std::optional<QString> serve as a test data column.
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace quillmere;

class ColorTextTest : public QObject {
    Q_OBJECT

private slots:
    void toColorReadsColourTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("argb");

        QTest::newRow("# and eight digits") << "#ff6e9dd0" << 0xFF6E9DD0u;
        QTest::newRow("# and six digits is opaque") << "#6e9dd0" << 0xFF6E9DD0u;
        QTest::newRow("six digits is opaque") << "6e9dd0" << 0xFF6E9DD0u;
        QTest::newRow("eight digits") << "ff6e9dd0" << 0xFF6E9DD0u;
        QTest::newRow("upper case") << "#FF3E1B14" << 0xFF3E1B14u;
        QTest::newRow("alpha carried") << "#803e1b14" << 0x803E1B14u;
        // Only the first "#" goes; a text of 6 or 7 characters always gets an opaque alpha.
        QTest::newRow("five digits with #") << "#f1234" << 0xFFF1234u;
        QTest::newRow("# in the middle") << "3e#1b14" << 0xFF3E1B14u;
        // 0x12FF3E1B14 needs ten digits; only its low 32 bits, 0xFF3E1B14, remain.
        QTest::newRow("low 32 bits of a longer number") << "#12ff3e1b14" << 0xFF3E1B14u;
        QTest::newRow("short") << "#fff" << 0xFFFu;
    }

    void toColorReadsColourTexts() {
        QFETCH(QString, text);
        QFETCH(quint32, argb);
        QCOMPARE(toColor(text), argb);
    }

    void toColorRejectsWhatIsNotAColour_data() {
        QTest::addColumn<std::optional<QString>>("text");

        QTest::newRow("absent") << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>(QString());
        QTest::newRow("only #") << std::optional<QString>(QStringLiteral("#"));
        QTest::newRow("not hexadecimal") << std::optional<QString>(QStringLiteral("#gg6e9dd0"));
        // Only the first "#" is removed, so the second one is left among the digits and the text
        // fails.
        QTest::newRow("second #") << std::optional<QString>(QStringLiteral("##6e9dd0"));
        QTest::newRow("sign") << std::optional<QString>(QStringLiteral("-6e9dd0"));
        QTest::newRow("space") << std::optional<QString>(QStringLiteral(" 6e9dd0"));
    }

    void toColorRejectsWhatIsNotAColour() {
        QFETCH(std::optional<QString>, text);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, toColor(text));
    }

    void colorTextWritesLowerCaseWithoutLeadingZeros_data() {
        QTest::addColumn<quint32>("argb");
        QTest::addColumn<QString>("text");

        QTest::newRow("brown") << 0xFF3E1B14u << "#ff3e1b14";
        QTest::newRow("transparent alpha") << 0x00AB1234u << "#ab1234";
        // Zero alpha and a red below 0x10 drop out of the text entirely: 0x000F1234 becomes
        // #f1234, and 0 becomes #0.
        QTest::newRow("transparent, red below 0x10") << 0x000F1234u << "#f1234";
        QTest::newRow("black transparent") << 0u << "#0";
    }

    void colorTextWritesLowerCaseWithoutLeadingZeros() {
        QFETCH(quint32, argb);
        QFETCH(QString, text);
        QCOMPARE(colorText(argb), text);
    }

    void colourTextRoundTrip() {
        // Opaque colours come back unchanged; alpha 00 with red >= 0x10 comes back opaque.
        QCOMPARE(toColor(colorText(0xFF6E9DD0u)), 0xFF6E9DD0u);
        // #ab1234 is seven characters long, so reading it puts ff before ab1234.
        QCOMPARE(toColor(colorText(0x00AB1234u)), 0xFFAB1234u);
    }
};

QTEST_GUILESS_MAIN(ColorTextTest)
#include "color_text_test.moc"
