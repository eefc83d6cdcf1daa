/*
 * Checks isOlderVersion and versionNumbers. isOlderVersion compares an installed and a published
 * version number by number and returns an optional bool. versionNumbers splits a version into
 * unsigned 64-bit parts. If either text fails to parse as dot-separated non-negative decimals, the
 * result is an empty optional rather than true or false.
 */
#include "helpers/version_number.h"

#include <QtTest>

using namespace quillmere;

class VersionNumberTest : public QObject {
    Q_OBJECT

private slots:
    // The rows pin numeric, not textual, comparison. The first differing part decides: 1.3.0 beats
    // 1.2.15 because 3 > 2, even though 0 < 15. 1.2.9 is lower than 1.2.15, leading zeros are
    // ignored, a missing part counts as 0 (so 1.2 equals 1.2.0), and a part may exceed 32 bits as
    // long as it fits in 64.
    void olderWhenAnyNumberIsLower_data() {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("published");
        QTest::addColumn<bool>("older");

        QTest::newRow("patch higher") << "1.2.15"
                                      << "1.2.16" << true;
        QTest::newRow("minor higher, fewer digits") << "1.2.15"
                                                    << "1.3.0" << true;
        QTest::newRow("major higher") << "1.2.15"
                                      << "2.0" << true;
        QTest::newRow("equal") << "1.2.15"
                               << "1.2.15" << false;
        QTest::newRow("published 1.2.9 is lower") << "1.2.15"
                                                  << "1.2.9" << false;
        QTest::newRow("published lower") << "1.3.0"
                                         << "1.2.15" << false;
        QTest::newRow("missing part counts 0") << "1.2"
                                               << "1.2.0" << false;
        QTest::newRow("extra part above 0") << "1.2"
                                            << "1.2.1" << true;
        QTest::newRow("leading zeros") << "1.02.15"
                                       << "1.2.16" << true;
        QTest::newRow("numbers beyond 32 bits") << "1.4294967296"
                                                << "1.4294967297" << true;
    }
    void olderWhenAnyNumberIsLower() {
        QFETCH(QString, installed);
        QFETCH(QString, published);
        QFETCH(bool, older);
        QCOMPARE(isOlderVersion(installed, published), std::optional<bool>(older));
    }

    // A letter prefix, a suffix, build metadata, an empty part, whitespace, a minus sign or a part
    // beyond 64 bits each make the whole text unparsable.
    void textsThatAreNotVersionsCompareNothing_data() {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("published");

        QTest::newRow("installed unknown") << "Unknown"
                                           << "1.2.16";
        QTest::newRow("published empty") << "1.2.15"
                                         << "";
        QTest::newRow("letter prefix") << "1.2.15"
                                       << "v1.3.0";
        QTest::newRow("suffix") << "1.2.15"
                                << "1.3.0-beta";
        QTest::newRow("build number") << "1.2.15"
                                      << "1.3.0+14";
        QTest::newRow("double dot") << "1.2.15"
                                    << "1..3";
        QTest::newRow("trailing dot") << "1.2.15"
                                      << "1.3.";
        QTest::newRow("spaces") << "1.2.15"
                                << " 1.3.0";
        QTest::newRow("negative") << "1.2.15"
                                  << "1.-3";
        QTest::newRow("too large") << "1.2.15"
                                   << "1.99999999999999999999";
    }
    void textsThatAreNotVersionsCompareNothing() {
        QFETCH(QString, installed);
        QFETCH(QString, published);
        // Both argument orders are checked, so each bad text is tested on the installed side as
        // well as the published side.
        QCOMPARE(isOlderVersion(installed, published), std::nullopt);
        QCOMPARE(isOlderVersion(published, installed), std::nullopt);
    }

    void numbersOfAVersion() {
        // A single number with no dots is still a valid version of one part.
        QCOMPARE(versionNumbers(QStringLiteral("1.2.15")), std::optional(QList<quint64>{1, 2, 15}));
        QCOMPARE(versionNumbers(QStringLiteral("7")), std::optional(QList<quint64>{7}));
    }
};

QTEST_GUILESS_MAIN(VersionNumberTest)
#include "version_number_test.moc"
