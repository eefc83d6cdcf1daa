/*
 * Qt Test cases for the drawer of a signed-in shell, each built on its own ShellHarness. They
 * check the drawer's width and position beside the dashboard body, and that each drawer entry
 * replaces the top screen. They also check that with navigation locked, the focus-mode screen
 * ignores every drawer and logout press, and that logout clears the remembered sign-in but keeps
 * the stored user. init and cleanup run around every test function and data row, so each row
 * starts from a newly built harness. The tests arrange state through setEntry and check it through
 * entry, the navigator, the message bar and the fixture's account.
 */
#include "screens/screen_frame.h"
#include "shell_harness.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

using namespace quillmere;
using namespace quillmere::test;
using json = nlohmann::ordered_json;

namespace {
// The fixture provider's sign-in record. The focus-mode and logout tests store it under
// "loggedUser" and then compare the entry against it.
const json remembered = {{"email", LocalContentFixture::providerEmail},
                         {"password", LocalContentFixture::providerPassword}};
}

class DrawerTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every data row as well as every test function, so no row sees
    // screens or navigation left over from another.
    void init() { m_shell = std::make_unique<ShellHarness>(true); }
    // Destroying the harness tears down its widgets before the next row builds a new one.
    void cleanup() { m_shell.reset(); }

    void framesTheBodyBesideTheDrawer() {
        auto* frame = qobject_cast<ScreenFrame*>(m_shell->top());
        QVERIFY(frame);
        auto* drawer = m_shell->find<QWidget>("headerWidget");
        auto* body = m_shell->find<QWidget>("dashboardBody");
        const int width = ShellHarness::windowSize.width();
        // The drawer must be a sixth of the window width, with one pixel of slack for integer
        // division. For a 1000-pixel window, width / 6 is 166, so 165 to 167 pass.
        QVERIFY(qAbs(drawer->width() - width / 6) <= 1);
        QCOMPARE(drawer->width() + body->width(), width);
        // right() is the last pixel column inside the drawer, so adding one meets the body's left
        // edge only when there is no gap or overlap.
        QCOMPARE(drawer->geometry().right() + 1, body->geometry().left());
        QCOMPARE(drawer->height(), ShellHarness::windowSize.height());
        QCOMPARE(body->height(), ShellHarness::windowSize.height());
        // No lock entry is set here, so the frame must not contain the focus-mode marker.
        QVERIFY(!frame->findChild<QWidget*>(QStringLiteral("focusModeMarker")));
    }

    // Each row pairs a drawer button's object name with its visible text and the object name of
    // the screen that pressing it must bring to the top.
    void entriesOpenAFreshScreen_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("screen");
        QTest::newRow("Dashboard") << "drawerDashboard"
                                   << "Dashboard"
                                   << "dashboardScreen";
        QTest::newRow("Curriculum") << "drawerCurriculum"
                                    << "Curriculum"
                                    << "curriculumsScreen";
        QTest::newRow("Units") << "drawerUnits"
                               << "Units"
                               << "chooseCurriculumUnitsScreen";
        QTest::newRow("Lessons") << "drawerLessons"
                                 << "Lessons"
                                 << "chooseUnitLessonsScreen";
        QTest::newRow("Media Center") << "drawerMediaCenter"
                                      << "Media Center"
                                      << "documentsScreen";
        QTest::newRow("Settings") << "drawerSettings"
                                  << "Settings"
                                  << "settingsScreen";
    }
    void entriesOpenAFreshScreen() {
        QFETCH(QString, entry);
        QFETCH(QString, label);
        QFETCH(QString, screen);
        // A QPointer becomes null when the widget it tracks is deleted. This lets the test wait
        // until the old screen is actually destroyed.
        const QPointer<QWidget> before = m_shell->top();
        auto* button = before->findChild<QAbstractButton*>(entry);
        QCOMPARE(button->text(), label);
        // Masking with TabFocus accepts any policy that includes tab focus, such as StrongFocus.
        QVERIFY(button->focusPolicy() & Qt::TabFocus);

        QTest::mouseClick(button, Qt::LeftButton);

        QCOMPARE(m_shell->top()->objectName(), screen);
        QVERIFY(m_shell->top() != before);
        // Deletion of the replaced screen can be deferred to the event loop, so this is polled
        // rather than checked once.
        QTRY_VERIFY(!before);
        // A single screen on the navigator shows that the entry replaced the stack rather than
        // pushing onto it.
        QCOMPARE(m_shell->navigator().count(), 1);
    }

    // One row for each drawer entry, plus the logout button, since every one of them must be
    // ignored in focus mode.
    void focusModeIgnoresEveryPress_data() {
        QTest::addColumn<QString>("control");
        for (const char* name : {"drawerDashboard", "drawerCurriculum", "drawerUnits", "drawerLessons",
                                 "drawerMediaCenter", "drawerSettings", "logoutButton"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void focusModeIgnoresEveryPress() {
        QFETCH(QString, control);
        // The lock and the remembered user are stored before the root is shown, so the root screen
        // comes up in focus mode with a signed-in provider.
        setEntry("lockNavigation", {{"status", true}});
        setEntry("loggedUser", remembered);
        m_shell->showRoot(true);
        QWidget* const editor = m_shell->top();
        auto* marker = editor->findChild<QWidget*>(QStringLiteral("focusModeMarker"));
        QVERIFY(marker);
        QCOMPARE(marker->findChild<QLabel*>(QStringLiteral("focusModeText"))->text(),
                 QStringLiteral("In Focus Mode"));
        // An error is shown first so the test can check that the press leaves it visible, unlike
        // the entryHidesAShowingMessageBar case.
        m_shell->messageBar().showError(QStringLiteral("still here"));

        QTest::mouseClick(editor->findChild<QAbstractButton*>(control), Qt::LeftButton);
        // Waits 200 ms so that any navigation or logout the press might queue has time to run
        // before the checks.
        QTest::qWait(200);

        QCOMPARE(m_shell->top(), editor);
        QVERIFY(m_shell->messageBar().isVisible());
        QVERIFY(m_shell->fixture().account().isSignedIn());
        QCOMPARE(entry("loggedUser"), remembered);
    }

    void logoutReturnsToAnEmptySignInScreen() {
        setEntry("loggedUser", remembered);
        // A stored user record is set alongside the sign-in, so the test can show that logout
        // clears only "loggedUser".
        const json user = {{"id", "u1"}, {"name", "Kept"}, {"email", "kept@example.org"}};
        setEntry("user", user);

        QTest::mouseClick(m_shell->find<QAbstractButton>("logoutButton"), Qt::LeftButton);

        // Polled because the switch to the sign-in screen may happen after the click returns.
        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("loginScreen"));
        QCOMPARE(m_shell->find<QLineEdit>("email")->text(), QString());
        QCOMPARE(m_shell->find<QLineEdit>("password")->text(), QString());
        // Logout leaves "loggedUser" as an empty object, not as the remembered credentials.
        QCOMPARE(entry("loggedUser"), json::object());
        QCOMPARE(entry("user"), user);
        QVERIFY(!m_shell->fixture().account().isSignedIn());
    }

    void logoutShowsItsLabel() {
        auto* logout = m_shell->find<QAbstractButton>("logoutButton");
        QCOMPARE(logout->text(), QStringLiteral("Account Logout"));
        QVERIFY(logout->focusPolicy() & Qt::TabFocus);
    }

    // Opening a drawer entry must hide an error the message bar is showing.
    void entryHidesAShowingMessageBar() {
        m_shell->messageBar().showError(QStringLiteral("Email or Passowrd incorrect"));
        QVERIFY(m_shell->messageBar().isVisible());

        QTest::mouseClick(m_shell->find<QAbstractButton>("drawerSettings"), Qt::LeftButton);

        QCOMPARE(m_shell->top()->objectName(), QStringLiteral("settingsScreen"));
        QVERIFY(!m_shell->messageBar().isVisible());
    }

private:
    std::unique_ptr<ShellHarness> m_shell;
};

QTEST_MAIN(DrawerTest)
#include "drawer_test.moc"
