/*
 * Checks the form validators, which return an optional message where an empty optional means the
 * text is valid. requiredFieldError and nonEmptyFieldError reject only empty text and count
 * whitespace as text; they share that rule but use different wording. documentLinkError requires a
 * non-empty absolute URL with no fragment.
 */
#include "helpers/validators.h"

#include <QtTest>

using namespace quillmere;

class ValidatorsTest : public QObject {
    Q_OBJECT

private slots:
    void requiredFieldRefusesOnlyTheEmptyText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");

        QTest::newRow("empty") << ""
                               << "Field is required";
        // Only the zero-length string is refused; text made only of spaces passes.
        QTest::newRow("spaces count as text") << "   "
                                              << "";
        QTest::newRow("text") << "Hymn sheet"
                              << "";
    }

    void requiredFieldRefusesOnlyTheEmptyText() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // value_or(QString()) turns "no error" into an empty string, so one message column covers
        // both outcomes.
        QCOMPARE(requiredFieldError(text).value_or(QString()), message);
        // The settings name follows the same rule with its own words.
        QCOMPARE(nonEmptyFieldError(text).value_or(QString()),
                 message.isEmpty() ? QString() : QStringLiteral("Field can't be empty"));
    }

    // Any scheme is accepted, mailto included. A fragment (even an empty #), a relative path, a
    // bare host, a leading space or an unparsable reference all give the same invalid-URL message,
    // while empty text gives the required-field message instead.
    void documentLinkMustBeAnAbsoluteAddress_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("message");

        QTest::newRow("empty") << ""
                               << "Field is required";
        QTest::newRow("https") << "https://example.org/files/hymn.pdf"
                               << "";
        QTest::newRow("http with query") << "http://example.org/a?b=c"
                                         << "";
        QTest::newRow("other scheme") << "mailto:teacher@example.org"
                                      << "";
        QTest::newRow("fragment") << "https://example.org/page#part"
                                  << "Please enter a valid URL";
        QTest::newRow("empty fragment") << "https://example.org/page#"
                                        << "Please enter a valid URL";
        QTest::newRow("relative") << "files/hymn.pdf"
                                  << "Please enter a valid URL";
        QTest::newRow("host only") << "example.org"
                                   << "Please enter a valid URL";
        QTest::newRow("leading space") << " https://example.org"
                                       << "Please enter a valid URL";
        QTest::newRow("not a reference") << "https://exa mple.org/%zz"
                                         << "Please enter a valid URL";
    }

    void documentLinkMustBeAnAbsoluteAddress() {
        QFETCH(QString, link);
        QFETCH(QString, message);
        QCOMPARE(documentLinkError(link).value_or(QString()), message);
    }
};

QTEST_GUILESS_MAIN(ValidatorsTest)
#include "validators_test.moc"
