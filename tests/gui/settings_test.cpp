/*
 * Tests the account settings screen from a signed-in ShellHarness. Each test writes a "user"
 * entry, replaces the top screen with Settings and drives the form. The tests cover texts,
 * keyboard access, empty-field validation, saving a name, sending a reset email and logging out,
 * as well as failures while the server is stopped. Results are read back from the stored entries,
 * the server outbox, the fixture account's sign-in state and the store's record, which storedName
 * looks up by email.
 */
#include "components/common/form_field.h"
#include "components/settings/settings_form_widget.h"
#include "models/user_model.h"
#include "shell_harness.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

using namespace quillmere;
using namespace quillmere::test;
using json = nlohmann::ordered_json;

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Every test row opens settings for the fixture provider's name and email; a test that needs
    // other data calls openSettingsAs again on top of this.
    void init() {
        m_shell = std::make_unique<ShellHarness>(true);
        openSettingsAs(userEntry(LocalContentFixture::providerName, LocalContentFixture::providerEmail));
    }
    void cleanup() { m_shell.reset(); }

    void formIsFilledFromTheSignedInUser() {
        QCOMPARE(m_shell->find<QLabel>("settingsTitle")->text(), QStringLiteral("Account Settings"));
        QCOMPARE(m_shell->find<QAbstractButton>("settingsLogout")->text(), QStringLiteral("Logout"));
        QCOMPARE(m_shell->find<QLabel>("accountInfoTitle")->text(), QStringLiteral("Account Info"));
        QCOMPARE(nameField()->text(), QString::fromLatin1(LocalContentFixture::providerName));
        QCOMPARE(emailField()->text(), QString::fromLatin1(LocalContentFixture::providerEmail));
        // Typing "x" into the read-only editor must leave the address unchanged.
        QVERIFY(qobject_cast<QLineEdit*>(emailField()->editor())->isReadOnly());
        // Typing changes nothing.
        QTest::keyClicks(emailField()->editor(), QStringLiteral("x"));
        QCOMPARE(emailField()->text(), QString::fromLatin1(LocalContentFixture::providerEmail));
        QCOMPARE(m_shell->find<QAbstractButton>("updateAccountInfo")->text(),
                 QStringLiteral("Update Account Info"));
        QCOMPARE(m_shell->find<QLabel>("updateNote")->text(),
                 QStringLiteral("Please note, that updating you account info will lead to you logging out so "
                                "changes can take effect."));
        QCOMPARE(m_shell->find<QLabel>("resetSpamNote")->text(),
                 QStringLiteral(
                     "Yor should expect an email to your Quillmere App ID with a link to reset password "
                     ", note that email may arrive in spam folder."));
    }

    void resetButtonNamesTheTrimmedAddress() {
        // The address carries leading spaces and a trailing space and tab, and the button must
        // show it trimmed.
        openSettingsAs(userEntry("Someone", "  someone@example.org \t"));
        QCOMPARE(m_shell->find<QAbstractButton>("sendResetEmail")->text(),
                 QStringLiteral("Send reset email to someone@example.org"));
    }

    void everyControlTakesTheKeyboardAndHasAName() {
        // QVERIFY2 passes the object name as its failure message, so a failure names the button;
        // each button needs Tab focus and either text or an accessible name.
        for (const char* name : {"settingsLogout", "updateAccountInfo", "sendResetEmail"}) {
            auto* button = m_shell->find<QAbstractButton>(name);
            QVERIFY2(button->focusPolicy() & Qt::TabFocus, name);
            QVERIFY2(!button->text().isEmpty() || !button->accessibleName().isEmpty(), name);
        }
        QVERIFY(nameField()->editor()->focusPolicy() & Qt::TabFocus);
        QCOMPARE(nameField()->editor()->accessibleName(), QStringLiteral("Your Name"));
    }

    // Two ways for a field to be empty: the name is cleared in the form, or the user entry has no
    // "email" key, so the email field opens empty.
    void emptyFieldStopsTheUpdate_data() {
        QTest::addColumn<bool>("emptyName");
        QTest::newRow("name emptied") << true;
        QTest::newRow("user entry without email") << false;
    }
    void emptyFieldStopsTheUpdate() {
        QFETCH(bool, emptyName);
        if (emptyName) {
            nameField()->setText(QString());
        } else {
            openSettingsAs(
                {{"id", m_shell->fixture().providerId().toStdString()}, {"name", "Test Provider"}});
        }
        // Snapshot of the stored "user" entry, used to prove that a refused update writes nothing.
        const json before = entry("user");
        QTest::mouseClick(m_shell->find<QAbstractButton>("updateAccountInfo"), Qt::LeftButton);

        // Only the empty field may show the error; the other field's error text must stay empty.
        FormField* const empty = emptyName ? nameField() : emailField();
        QTRY_COMPARE(empty->errorText(), QStringLiteral("Field can't be empty"));
        QCOMPARE((emptyName ? emailField() : nameField())->errorText(), QString());
        QCOMPARE(m_shell->top()->objectName(), QStringLiteral("settingsScreen"));
        QCOMPARE(entry("user"), before);
        QCOMPARE(storedName(),
                 std::optional<QString>(QString::fromLatin1(LocalContentFixture::providerName)));
        // Failed validation must neither log out nor change the name in the store.
        QVERIFY(m_shell->fixture().account().isSignedIn());
    }

    // Spaces pass the empty check but are trimmed to "" on save; the update then logs out, clears
    // loggedUser to an empty object and leaves the login form empty.
    void spacesOnlyAreSavedAsTheEmptyNameAndLogOut() {
        nameField()->setText(QStringLiteral("   "));
        QTest::mouseClick(m_shell->find<QAbstractButton>("updateAccountInfo"), Qt::LeftButton);

        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("loginScreen"));
        QVERIFY(!m_shell->fixture().account().isSignedIn());
        // ordered_json keeps insertion order, so this match also relies on the entry being stored
        // with id, name and email in the order userEntry builds them.
        QCOMPARE(entry("user"), userEntry("", LocalContentFixture::providerEmail));
        QCOMPARE(entry("loggedUser"), json::object());
        QCOMPARE(m_shell->find<QLineEdit>("email")->text(), QString());
        QCOMPARE(storedName(), std::optional<QString>(QString()));
    }

    void theNewNameGreetsTheNextSignIn() {
        // The name is saved trimmed as "Renamed Provider". Signing in again through the login form
        // must then show that name on the dashboard.
        nameField()->setText(QStringLiteral("  Renamed Provider "));
        QTest::mouseClick(m_shell->find<QAbstractButton>("updateAccountInfo"), Qt::LeftButton);
        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("loginScreen"));
        QCOMPARE(storedName(), std::optional<QString>(QStringLiteral("Renamed Provider")));

        QTest::keyClicks(m_shell->find<QLineEdit>("email"),
                         QString::fromLatin1(LocalContentFixture::providerEmail));
        QTest::keyClicks(m_shell->find<QLineEdit>("password"),
                         QString::fromLatin1(LocalContentFixture::providerPassword));
        QTest::mouseClick(m_shell->find<QAbstractButton>("loginButton"), Qt::LeftButton);
        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("dashboardScreen"));
        QCOMPARE(m_shell->find<QLabel>("userName")->text(), QStringLiteral("Renamed Provider"));
    }

    void resetRequestIsSentThenLogsOut() {
        // One outbox mail to the provider's address must be sent, and then the screen logs out and
        // clears loggedUser.
        QTest::mouseClick(m_shell->find<QAbstractButton>("sendResetEmail"), Qt::LeftButton);
        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("loginScreen"));
        const auto outbox = m_shell->fixture().server().outbox();
        QCOMPARE(outbox.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(outbox.front().email),
                 QString::fromLatin1(LocalContentFixture::providerEmail));
        QCOMPARE(entry("loggedUser"), json::object());
        QVERIFY(!m_shell->fixture().account().isSignedIn());
    }

    void headLogoutShowsAnEmptySignInScreen() {
        // Seeds saved credentials so the test can show that logout empties loggedUser and that the
        // login fields are not filled from it.
        setEntry("loggedUser", {{"email", LocalContentFixture::providerEmail},
                                {"password", LocalContentFixture::providerPassword}});
        QTest::mouseClick(m_shell->find<QAbstractButton>("settingsLogout"), Qt::LeftButton);
        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("loginScreen"));
        QCOMPARE(entry("loggedUser"), json::object());
        QVERIFY(!m_shell->fixture().account().isSignedIn());
        QCOMPARE(m_shell->find<QLineEdit>("email")->text(), QString());
        QCOMPARE(m_shell->find<QLineEdit>("password")->text(), QString());
    }

    void failedActionShowsTheBarAndKeepsTheScreen_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        // The expected texts come from SettingsFormWidget's own constants, so the rows follow any
        // change in wording.
        QTest::newRow("update") << "updateAccountInfo" << SettingsFormWidget::updateFailedMessage;
        QTest::newRow("reset") << "sendResetEmail" << SettingsFormWidget::resetFailedMessage;
    }
    void failedActionShowsTheBarAndKeepsTheScreen() {
        QFETCH(QString, button);
        QFETCH(QString, message);
        // The name is edited before the failure; afterwards the form must keep the typed name
        // while the stored entry stays as it was.
        nameField()->setText(QStringLiteral("Another Name"));
        const json before = entry("user");
        QWidget* const screen = m_shell->top();
        // With the server stopped, both the update and the reset request fail at the request.
        m_shell->fixture().server().stop();
        // find takes a C string, so the QString is converted to Latin-1 bytes, which stay alive
        // until the end of the full expression.
        QTest::mouseClick(m_shell->find<QAbstractButton>(button.toLatin1().constData()), Qt::LeftButton);

        QTRY_VERIFY(m_shell->messageBar().isVisible());
        QCOMPARE(m_shell->messageBar().text(), message);
        QCOMPARE(m_shell->top(), screen);
        QCOMPARE(entry("user"), before);
        QCOMPARE(nameField()->text(), QStringLiteral("Another Name"));
        QVERIFY(m_shell->fixture().account().isSignedIn());
        // The form takes presses again.
        QTRY_VERIFY(m_shell->find<QAbstractButton>(button.toLatin1().constData())->isEnabled());
    }

private:
    // Builds a user entry for the fixture's provider id with the given name and email, with keys
    // in the order id, name, email.
    json userEntry(const char* name, const char* email) const {
        return {{"id", m_shell->fixture().providerId().toStdString()}, {"name", name}, {"email", email}};
    }

    // Stores the entry first, so the new settings screen reads it when it is built.
    void openSettingsAs(const json& user) {
        setEntry("user", user);
        QWidget* const before = m_shell->top();
        m_shell->shell().replace(ScreenId::Settings);
        // Requires a different widget as well as the name, because init already left a settings
        // screen on top and the name alone would match before the replace finishes.
        QTRY_VERIFY(m_shell->top() != before &&
                    m_shell->top()->objectName() == QLatin1String("settingsScreen"));
    }

    // Both fields are FormField wrappers found by object name; editor() gives the inner input
    // widget that the tests type into.
    FormField* nameField() const { return m_shell->find<FormField>("settingsName"); }
    FormField* emailField() const { return m_shell->find<FormField>("settingsEmail"); }

    // The name in the user's record (the store answers signed-in accounts only).
    std::optional<QString> storedName() {
        // Signs the fixture in again after a logout, so a test must check isSignedIn before
        // calling this, as the logout tests do.
        if (!m_shell->fixture().account().isSignedIn())
            m_shell->fixture().signIn();
        // Blocks on the store lookup by the fixture email and returns the record's name.
        return await(getUserByEmail(m_shell->fixture().store(),
                                    QString::fromLatin1(LocalContentFixture::providerEmail)))
            .name;
    }

    // One harness per test row, created in init and destroyed in cleanup.
    std::unique_ptr<ShellHarness> m_shell;
};

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
