/*
 * Checks the dashboard welcome texts. ClockTexts splits a time into a US English date line, a
 * 12-hour hour:minute string and an AM/PM marker. The verse list holds one entry per reference in
 * the local table, each ending with that reference in parentheses. getRandomVerse is checked to
 * return only listed verses and, over enough draws, every one of them.
 */
#include "components/dashboard/verses.h"
#include "helpers/clock_texts.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace quillmere;

namespace {
// The references follow the same order as verses(). Both the row names and the index into verses()
// come from this order, so reordering either list breaks the match.
const QStringList references{
    "Romans 15:13",   "Romans 12:12",   "Psalm 130:5",     "Psalm 33:22",         "Psalm 62:5",
    "Romans 8:25",    "Proverbs 13:12", "Psalm 31:24",     "1 Corinthians 13:13", "Ephesians 4:4",
    "Hebrews 10:23",  "Proverbs 24:14", "Psalm 33:18",     "Lamentations 3:24",   "Romans 5:5",
    "Jeremiah 29:11", "1 Peter 1:13",   "Colossians 1:27", "Hebrews 11:1",        "Proverbs 10:28",
    "Psalm 94:19",    "1 John 3:18",    "3 John 1:4",      "John 4:24",           "Matthew 5:8"};
} // namespace

class WelcomeTextsTest : public QObject {
    Q_OBJECT

private slots:
    void clockTexts_data() {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("dateLine");
        QTest::addColumn<QString>("hourMinutes");
        QTest::addColumn<QString>("amPM");

        // The rows cover the 12-hour edges: hour 0 shows as 12 AM, 12 as 12 PM and 13 as 01 PM.
        // The day is zero-padded in the date line, and seconds are dropped, so 23:59:59 becomes
        // 11:59.
        QTest::newRow("five past midnight")
            << QDateTime(QDate(2024, 12, 14), QTime(0, 5)) << "Saturday, December 14 2024"
            << "12:05"
            << "AM";
        QTest::newRow("one in the afternoon")
            << QDateTime(QDate(2024, 12, 14), QTime(13, 0)) << "Saturday, December 14 2024"
            << "01:00"
            << "PM";
        QTest::newRow("noon") << QDateTime(QDate(2025, 7, 1), QTime(12, 0)) << "Tuesday, July 01 2025"
                              << "12:00"
                              << "PM";
        QTest::newRow("just before midnight")
            << QDateTime(QDate(2025, 3, 5), QTime(23, 59, 59)) << "Wednesday, March 05 2025"
            << "11:59"
            << "PM";
        QTest::newRow("morning") << QDateTime(QDate(2028, 2, 29), QTime(9, 7)) << "Tuesday, February 29 2028"
                                 << "09:07"
                                 << "AM";
    }
    void clockTexts() {
        QFETCH(QDateTime, time);
        QFETCH(QString, dateLine);
        QFETCH(QString, hourMinutes);
        QFETCH(QString, amPM);
        const ClockTexts texts = ClockTexts::at(time);
        QCOMPARE(texts.dateLine(), dateLine);
        QVERIFY(texts.dayString.endsWith(QStringLiteral(", ")));
        QCOMPARE(texts.hourMinutesString, hourMinutes);
        QCOMPARE(texts.amPMString, amPM);
    }

    // The previous default locale is restored before any comparison, so a failing check cannot
    // leave German in place.
    void clockTextsStayUsEnglishUnderAnotherDefaultLocale() {
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const ClockTexts texts = ClockTexts::at(QDateTime(QDate(2024, 12, 14), QTime(15, 30)));
        QLocale::setDefault(previous);
        QCOMPARE(texts.dateLine(), QStringLiteral("Saturday, December 14 2024"));
        QCOMPARE(texts.hourMinutesString, QStringLiteral("03:30"));
        QCOMPARE(texts.amPMString, QStringLiteral("PM"));
    }

    void everyVerseEndsWithItsReference_data() {
        QTest::addColumn<int>("index");
        // Each row is named after its reference and carries only the index.
        for (int index = 0; index < references.size(); ++index)
            QTest::newRow(references[index].toLatin1().constData()) << index;
    }
    void everyVerseEndsWithItsReference() {
        QFETCH(int, index);
        const QString& verse = verses().at(std::size_t(index));
        // QVERIFY2 prints the verse itself when the check fails.
        QVERIFY2(verse.endsWith(QStringLiteral(" (%1)").arg(references[index])), qPrintable(verse));
        QVERIFY(!verse.contains(QLatin1Char('\n')));
        QVERIFY(!verse.contains(QStringLiteral("  ")));
        // The translation's own text makes these two longer than the other entries.
        if (index == references.indexOf(QStringLiteral("1 Peter 1:13")) ||
            index == references.indexOf(QStringLiteral("Colossians 1:27")))
            QEXPECT_FAIL("", "The World English Bible text runs past 161 characters", Continue);
        // The length must lie between 67 and 161 characters. For the two flagged indices,
        // QEXPECT_FAIL with Continue records this check as an expected failure and goes on. If
        // either verse ever fit the range, QtTest would report an unexpected pass, which counts as
        // a failure.
        QVERIFY2(verse.size() >= 67 && verse.size() <= 161, qPrintable(QString::number(verse.size())));
    }

    void getRandomVerseReturnsEveryVerse() {
        const QSet<QString> all(verses().cbegin(), verses().cend());
        // Matching verseCount also proves the verses are all distinct, since the set drops
        // duplicates.
        QCOMPARE(all.size(), int(verseCount));
        QSet<QString> drawn;
        // The chance that 2,000 uniform draws miss one of 25 entries is below 10^-33.
        for (int draw = 0; draw < 2000 && drawn.size() < all.size(); ++draw) {
            const QString verse = getRandomVerse();
            QVERIFY(all.contains(verse));
            drawn.insert(verse);
        }
        QCOMPARE(drawn, all);
    }
};

QTEST_GUILESS_MAIN(WelcomeTextsTest)
#include "welcome_texts_test.moc"
