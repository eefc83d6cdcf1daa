/*
 * Tests the app shell's Navigator and Shell through a ShellHarness built per test. It checks which
 * screen opens first, the window title and locale, and that push and replace leave one screen in
 * the stack and delete the one they displace. It also checks that a delayed replace only works
 * when requested from the screen on view.
 */
#include "components/common/screen_dialogs.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "shell_harness.h"

#include <QLocale>
#include <QPointer>
#include <QtTest>

using namespace quillmere;
using namespace quillmere::test;

class RootTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { m_shell.reset(); }

    // The flag is passed to the harness constructor and chooses the expected first screen.
    void firstScreenFollowsTheSignedInFlag_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("screen");
        QTest::newRow("signed in") << true << "dashboardScreen";
        QTest::newRow("signed out") << false << "loginScreen";
    }
    void firstScreenFollowsTheSignedInFlag() {
        QFETCH(bool, signedIn);
        QFETCH(QString, screen);
        m_shell = std::make_unique<ShellHarness>(signedIn);
        QCOMPARE(m_shell->top()->objectName(), screen);
        QCOMPARE(m_shell->navigator().count(), 1);
        QCOMPARE(m_shell->window()->windowTitle(), QStringLiteral("Quillmere Provider App"));
        QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
        // Confirms the default locale formats numbers as en_US: 1234.5 with one decimal gives a
        // comma group separator and a dot decimal point.
        QCOMPARE(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1,234.5"));
    }

    void pushClosesTheScreensBelowAndReplaceSwapsTheTop() {
        m_shell = std::make_unique<ShellHarness>(true);
        Navigator& navigator = m_shell->navigator();
        // A QPointer becomes null when its widget is destroyed, so checking !bottom proves the old
        // screen was deleted.
        const QPointer<QWidget> bottom = navigator.top();

        // Nothing returns to a screen beneath a pushed one: it must not live on unseen.
        auto* pushed = new QWidget;
        // push takes a factory for the new widget; the count staying at 1 shows that push drops
        // the screens below rather than stacking.
        navigator.push([pushed] { return pushed; });
        QCOMPARE(navigator.top(), pushed);
        QCOMPARE(navigator.currentWidget(), pushed);
        QCOMPARE(navigator.count(), 1);
        // Polled, so the check also passes if the old screen is deleted later in the event loop
        // rather than inside push.
        QTRY_VERIFY(!bottom);

        const QPointer<QWidget> replaced = pushed;
        auto* replacement = new QWidget;
        navigator.replace([replacement] { return replacement; });
        QCOMPARE(navigator.currentWidget(), replacement);
        QCOMPARE(navigator.count(), 1);
        QTRY_VERIFY(!replaced);
    }

    // A screen that has been replaced, while its deletion is still pending, must not move the app on: the
    // screen now on view decides.
    void aDelayedReplaceFromAScreenNoLongerOnViewDoesNothing() {
        m_shell = std::make_unique<ShellHarness>(true);
        Shell& shell = m_shell->shell();
        QWidget* const onView = m_shell->top();
        // A widget that was never in the navigator; it serves as the source of the delayed
        // replace, like a screen already swapped out.
        QWidget screenNoLongerOnView;
        startDetached(replaceAfterDelay(shell, screenNoLongerOnView, ScreenId::Curriculums), logUi(),
                      QStringLiteral("Delayed replace"));
        // Waits five times the harness's short replace delay so the delayed task has surely run;
        // with a 100 ms delay that is 500 ms.
        QTest::qWait(int(5 * ShellHarness::shortTimings.replaceDelay.count()));
        QCOMPARE(m_shell->top(), onView);

        // The same call made from the screen actually on view must take effect.
        startDetached(replaceAfterDelay(shell, *onView, ScreenId::Settings), logUi(),
                      QStringLiteral("Delayed replace"));
        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("settingsScreen"));
    }

private:
    std::unique_ptr<ShellHarness> m_shell;
};

QTEST_MAIN(RootTest)
#include "root_test.moc"
