/*
 * Checks that updateStampDate renders a date as short weekday, short month, unpadded day and year
 * in US English, whatever the default locale is.
 */
#include "helpers/update_stamp_date.h"

#include <QtTest>

using namespace quillmere;

class UpdateStampDateTest : public QObject {
    Q_OBJECT

private slots:
    void enUsShortWeekdayMonthDayYear_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");

        QTest::newRow("example") << QDate(2026, 12, 14) << "Mon, Dec 14, 2026";
        // The day of month is written without a leading zero.
        QTest::newRow("single-digit day") << QDate(2025, 3, 1) << "Sat, Mar 1, 2025";
        QTest::newRow("leap day") << QDate(2028, 2, 29) << "Tue, Feb 29, 2028";
    }

    void enUsShortWeekdayMonthDayYear() {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(updateStampDate(date), text);
    }

    // The German default is restored before the comparison, because a failing QCOMPARE returns at
    // once and would otherwise leave German set for later tests.
    void independentOfTheDefaultLocale() {
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString text = updateStampDate(QDate(2026, 12, 14));
        QLocale::setDefault(previous);
        QCOMPARE(text, QStringLiteral("Mon, Dec 14, 2026"));
    }
};

QTEST_GUILESS_MAIN(UpdateStampDateTest)
#include "update_stamp_date_test.moc"
