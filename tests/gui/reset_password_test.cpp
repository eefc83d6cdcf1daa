/*
 * Tests the reset-password screen through a ShellHarness by clicking, typing and reading widgets,
 * with no direct calls into the screen. Each test starts on the reset screen, reached through the
 * forgot-password button. Tests then check the labels, the screen left on top, the message bar and
 * the fixture server's outbox. The data-driven tests get their typed strings from the columns that
 * the matching _data functions declare.
 */
#include "shell_harness.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace quillmere;
using namespace quillmere::test;

class ResetPasswordTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before every test function and every data row, so each row gets a new
    // harness. The QCOMPARE aborts the row if the forgot-password click did not bring up
    // resetPasswordScreen.
    void init() {
        m_shell = std::make_unique<ShellHarness>();
        QTest::mouseClick(m_shell->find<QAbstractButton>("forgotPassword"), Qt::LeftButton);
        QCOMPARE(m_shell->top()->objectName(), QStringLiteral("resetPasswordScreen"));
    }
    // Dropping the harness after every row means no windows, typed text or server outbox carry
    // over into the next row.
    void cleanup() { m_shell.reset(); }

    void showsItsTexts() {
        QCOMPARE(m_shell->find<QLabel>("resetTitle")->text(), QStringLiteral("Reset you account password"));
        QCOMPARE(m_shell->find<QLineEdit>("email")->placeholderText(), QStringLiteral("Email"));
        QCOMPARE(m_shell->find<QAbstractButton>("resetButton")->text(), QStringLiteral("Reset password"));
        QCOMPARE(m_shell->find<QAbstractButton>("backToLogin")->text(), QStringLiteral("Back to Login"));
        QCOMPARE(
            m_shell->find<QLabel>("resetNote")->text(),
            QStringLiteral(
                "Please check your email for a reset link, \nNote that email may arrive in spam folder."));
        // Only checks that the footer is not empty, since its wording is not fixed here.
        QVERIFY(!m_shell->find<QLabel>("rightsFooter")->text().isEmpty());
    }

    // Both rows expect exactly one mail to the stored address, so an address typed with spaces
    // around it must be trimmed before it is sent.
    void acceptedRequestReturnsToSignIn_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("as stored") << QString::fromLatin1(LocalContentFixture::providerEmail);
        QTest::newRow("spaces around") << QStringLiteral("  %1 ").arg(LocalContentFixture::providerEmail);
    }
    void acceptedRequestReturnsToSignIn() {
        QFETCH(QString, typed);
        QTest::keyClicks(m_shell->find<QLineEdit>("email"), typed);
        QTest::mouseClick(m_shell->find<QAbstractButton>("resetButton"), Qt::LeftButton);
        // Checked straight after the click, before any events run, so it sees the busy label while
        // the request is still pending.
        QCOMPARE(m_shell->find<QAbstractButton>("resetButton")->text(), QStringLiteral("Please Wait..."));

        // Polls while processing events until the request completes and the login screen replaces
        // the reset screen.
        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("loginScreen"));
        const auto outbox = m_shell->fixture().server().outbox();
        QCOMPARE(outbox.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(outbox.front().email),
                 QString::fromLatin1(LocalContentFixture::providerEmail));
        // The email field found after the switch must be empty, so the address typed on the reset
        // screen does not reach the sign-in form.
        QCOMPARE(m_shell->find<QLineEdit>("email")->text(), QString());
        QVERIFY(!m_shell->messageBar().isVisible());
    }

    // Three rows of bad input, plus a valid address sent while the server is down; all four must
    // end in the same message.
    void refusedRequestShowsTheBar_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("serverStopped");
        QTest::newRow("empty field") << QString() << false;
        QTest::newRow("only spaces") << QStringLiteral("   ") << false;
        QTest::newRow("not an address") << QStringLiteral("provider at example") << false;
        QTest::newRow("server stopped") << QString::fromLatin1(LocalContentFixture::providerEmail) << true;
    }
    void refusedRequestShowsTheBar() {
        QFETCH(QString, typed);
        QFETCH(bool, serverStopped);
        // Stops the server before typing, so only this row's valid address fails at the request
        // rather than at validation.
        if (serverStopped)
            m_shell->fixture().server().stop();
        // Keeps the screen pointer so the test can later prove that the same widget is still on
        // top, not merely one with the same name.
        QWidget* const resetScreen = m_shell->top();
        QTest::keyClicks(m_shell->find<QLineEdit>("email"), typed);
        QTest::mouseClick(m_shell->find<QAbstractButton>("resetButton"), Qt::LeftButton);

        QTRY_VERIFY(m_shell->messageBar().isVisible());
        QCOMPARE(m_shell->messageBar().text(), QStringLiteral("Email is missing or incorrect"));
        QCOMPARE(m_shell->find<QAbstractButton>("resetButton")->text(), QStringLiteral("Reset password"));
        QCOMPARE(m_shell->top(), resetScreen);
        QVERIFY(m_shell->fixture().server().outbox().empty());
        // The bar must hide itself; polling for up to 3000 ms waits for that instead of a fixed
        // sleep.
        QTRY_VERIFY_WITH_TIMEOUT(!m_shell->messageBar().isVisible(), 3000);
    }

    void backToLoginShowsTheSignInScreen() {
        auto* link = m_shell->find<QAbstractButton>("backToLogin");
        // focusPolicy is a flag set, so the mask checks that the link can be reached with Tab.
        QVERIFY(link->focusPolicy() & Qt::TabFocus);
        QTest::mouseClick(link, Qt::LeftButton);
        // A plain QCOMPARE with no polling, so the switch to the sign-in screen must happen within
        // the click itself.
        QCOMPARE(m_shell->top()->objectName(), QStringLiteral("loginScreen"));
    }

private:
    std::unique_ptr<ShellHarness> m_shell;
};

QTEST_MAIN(ResetPasswordTest)
#include "reset_password_test.moc"
