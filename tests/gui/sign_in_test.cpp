/*
 * Drives the sign-in screen end to end through ShellHarness. Each test builds a fresh shell that
 * shows the login screen, types into the named fields with QTest, and checks the screen stack, the
 * message bar and the state entries "user", "users" and "loggedUser". The in-process server's
 * account service decides whether the credentials pass. Stopping that server gives the case where
 * it cannot be reached. TimeSinceShown times the message bar from its own show event, so the
 * roughly two-second display can be measured against the moment it really appeared. The last two
 * tests close the window mid-request to check that late results are dropped.
 */
#include "accessible_actions.h"
#include "components/general/cover_picture.h"
#include "shell_harness.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>
#include <future>

using namespace quillmere;
using namespace quillmere::test;
using json = nlohmann::ordered_json;

namespace {
// The bar text expected for any rejected attempt, including an unknown account and both fields
// left empty.
const QString failureText = QStringLiteral("Email or Passowrd incorrect");
// The bar text expected instead when the server cannot be reached at all.
const QString unreachableText =
    QStringLiteral("Cannot reach the server. Check the connection and try again.");
// Remembered credentials written before an attempt, so a test can see whether that attempt kept
// them or cleared them.
const json rememberedEarlier = {{"email", "earlier@example.org"}, {"password", "earlier"}};
// The time since a widget was last shown, taken from its own show event: a test polling for visibility on a
// busy machine sees it late.
class TimeSinceShown final : public QObject {
public:
    // Watching begins at construction, so the object must exist before the widget is shown in
    // order to catch that show event.
    explicit TimeSinceShown(QWidget& widget) { widget.installEventFilter(this); }
    // The milliseconds since the latest Show event, or -1 when none has been seen; QElapsedTimer
    // stays invalid until start() is called.
    qint64 milliseconds() const { return m_sinceShown.isValid() ? m_sinceShown.elapsed() : -1; }

protected:
    // Restarts the clock on every Show, so a bar shown again counts from its latest appearance;
    // handing the event on to the base class means it is never swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            m_sinceShown.start();
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer m_sinceShown;
};

} // namespace

class SignInTest : public QObject {
    Q_OBJECT

private slots:
    // A new harness for each test function gives a fresh server, store and window, so state
    // entries written by one test never reach the next.
    void init() { m_shell = std::make_unique<ShellHarness>(); }
    void cleanup() { m_shell.reset(); }

    void showsTheEmptyForm() {
        QCOMPARE(m_shell->top()->objectName(), QStringLiteral("loginScreen"));
        QCOMPARE(m_shell->find<QLabel>("welcomeText")->text(), QStringLiteral("Welcome back,"));
        QCOMPARE(m_shell->find<QLabel>("loginTitle")->text(), QStringLiteral("Login to your account"));
        QCOMPARE(m_shell->find<QLineEdit>("email")->placeholderText(), QStringLiteral("Email"));
        QCOMPARE(m_shell->find<QLineEdit>("email")->text(), QString());
        QCOMPARE(m_shell->find<QLineEdit>("password")->placeholderText(), QStringLiteral("Password"));
        QCOMPARE(m_shell->find<QLineEdit>("password")->echoMode(), QLineEdit::Password);
        QVERIFY(!m_shell->find<QCheckBox>("rememberMe")->isChecked());
        QCOMPARE(m_shell->find<QAbstractButton>("rememberMeLabel")->text(), QStringLiteral("Remember Me"));
        QCOMPARE(m_shell->find<QAbstractButton>("forgotPassword")->text(),
                 QStringLiteral("Forgot your password?"));
        QCOMPARE(m_shell->find<QAbstractButton>("loginButton")->text(), QStringLiteral("Login"));
        QCOMPARE(m_shell->find<QAbstractButton>("loginButton")->height(), 72);
        // The background picture loads asynchronously, so its presence is polled rather than
        // checked at once.
        QTRY_VERIFY(m_shell->find<CoverPicture>("backgroundPicture")->hasPicture());
    }

    // The picture beside the form starts decoding once its place has been drawn, and only then.
    void backgroundPictureDecodesOnceDrawn() {
        int decodings = 0;
        // The factory counts its calls and returns a shared future that is already ready, holding
        // an 8 by 8 image; decoding therefore completes at once, and the count shows how often a
        // decode was started.
        CoverPicture picture([&decodings] {
            ++decodings;
            QImage decoded(8, 8, QImage::Format_RGB32);
            decoded.fill(Qt::darkRed);
            std::promise<QImage> ready;
            ready.set_value(decoded);
            return ready.get_future().share();
        });
        // Resizing and processing events while the widget is still hidden must not start a decode.
        picture.resize(200, 100);
        QCoreApplication::processEvents();
        QCOMPARE(decodings, 0);

        picture.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picture));
        QTRY_VERIFY(picture.hasPicture());
        // Repainting once the picture is in must not decode again, so the count stays at 1.
        picture.repaint();
        QCoreApplication::processEvents();
        QCOMPARE(decodings, 1);
    }

    void successfulSignInOpensTheDashboard_data() {
        QTest::addColumn<QString>("typedEmail");
        QTest::addColumn<QString>("typedPassword");
        QTest::newRow("as stored") << LocalContentFixture::providerEmail
                                   << LocalContentFixture::providerPassword;
        // Spaces around both fields must be trimmed before the credentials are checked, or this
        // row lands on the failure bar.
        QTest::newRow("spaces around both")
            << QStringLiteral("  %1 ").arg(LocalContentFixture::providerEmail)
            << QStringLiteral(" %1  ").arg(LocalContentFixture::providerPassword);
    }
    void successfulSignInOpensTheDashboard() {
        QFETCH(QString, typedEmail);
        QFETCH(QString, typedPassword);
        // Stale remembered credentials with the box left unticked; a successful sign-in must reset
        // them to an empty object.
        setEntry("loggedUser", rememberedEarlier);

        signIn(typedEmail, typedPassword);
        // Straight after the click, before the server answers, the button shows its busy label.
        QCOMPARE(m_shell->find<QAbstractButton>("loginButton")->text(), QStringLiteral("Please Wait..."));

        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("dashboardScreen"));
        // The provider record stored as "user" and as the only element of the users list.
        const json provider = {{"id", m_shell->fixture().providerId().toStdString()},
                               {"name", LocalContentFixture::providerName},
                               {"email", LocalContentFixture::providerEmail}};
        QCOMPARE(entry("user"), provider);
        QCOMPARE(entry("users"), json({{"users", json::array({provider})}}));
        QCOMPARE(entry("loggedUser"), json::object());
        QVERIFY(m_shell->fixture().account().isSignedIn());
        QVERIFY(!m_shell->messageBar().isVisible());
    }

    void rememberMeKeepsTheTrimmedCredentials() {
        // Ticking the box first makes the sign-in store the trimmed email and password under
        // "loggedUser" instead of clearing it.
        QTest::mouseClick(m_shell->find<QCheckBox>("rememberMe"), Qt::LeftButton);
        signIn(QStringLiteral(" %1 ").arg(LocalContentFixture::providerEmail),
               QStringLiteral("%1 ").arg(LocalContentFixture::providerPassword));

        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("dashboardScreen"));
        QCOMPARE(entry("loggedUser"), json({{"email", LocalContentFixture::providerEmail},
                                            {"password", LocalContentFixture::providerPassword}}));
    }

    void failedSignInShowsTheBarForTwoSeconds_data() {
        QTest::addColumn<QString>("typedEmail");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<bool>("serverStopped");
        // The account service compares addresses without letter case, the user records do not.
        QTest::addColumn<bool>("accountAccepts");
        const QString email = LocalContentFixture::providerEmail;
        const QString password = LocalContentFixture::providerPassword;
        QTest::newRow("wrong password") << email << QStringLiteral("wrong password") << false << false;
        QTest::newRow("unknown account")
            << QStringLiteral("nobody@example.org") << password << false << false;
        // The account service accepts the upper-cased address, so the account ends up signed in,
        // yet the screen still shows the failure bar because the user records do not match.
        QTest::newRow("e-mail in other letter case") << email.toUpper() << password << false << true;
        QTest::newRow("both fields empty") << QString() << QString() << false << false;
        QTest::newRow("server stopped") << email << password << true << false;
    }
    void failedSignInShowsTheBarForTwoSeconds() {
        QFETCH(QString, typedEmail);
        QFETCH(QString, typedPassword);
        QFETCH(bool, serverStopped);
        QFETCH(bool, accountAccepts);
        // Stopping the server before the attempt makes the request fail to connect, which must
        // produce unreachableText rather than failureText.
        if (serverStopped)
            m_shell->fixture().server().stop();
        // The box is ticked and old credentials are stored, so the checks below show that a failed
        // attempt clears them even with Remember Me on.
        QTest::mouseClick(m_shell->find<QCheckBox>("rememberMe"), Qt::LeftButton);
        setEntry("loggedUser", rememberedEarlier);
        QWidget* const loginScreen = m_shell->top();

        MessageBar& bar = m_shell->messageBar();
        // Created before the attempt so that it sees the bar's show event.
        const TimeSinceShown shown(bar);
        signIn(typedEmail, typedPassword);
        QTRY_VERIFY(bar.isVisible());
        // A server that cannot be reached is no wrong password.
        QCOMPARE(bar.text(), serverStopped ? unreachableText : failureText);
        QCOMPARE(m_shell->find<QAbstractButton>("loginButton")->text(), QStringLiteral("Login"));
        QCOMPARE(m_shell->top(), loginScreen);
        QCOMPARE(m_shell->find<QLineEdit>("email")->text(), typedEmail);
        QCOMPARE(entry("loggedUser"), json::object());
        QCOMPARE(entry("user"), json::object());
        // Only the letter-case row leaves the account signed in, which matches its accountAccepts
        // column.
        QCOMPARE(m_shell->fixture().account().isSignedIn(), accountAccepts);

        // Waits until about 1500 ms after the bar appeared, measured from its own show event, or
        // not at all if that moment has passed. The bar must still be up then, must hide within a
        // further 1500 ms, and must have been visible for at least 1900 ms. Together these pin the
        // hide to about two seconds.
        QTest::qWait(int(qMax<qint64>(0, 1500 - shown.milliseconds())));
        QVERIFY(bar.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!bar.isVisible(), 1500);
        QVERIFY2(shown.milliseconds() >= 1900, qPrintable(QString::number(shown.milliseconds())));
    }

    void barFloatsOverTheRightOfTheWindow() {
        signIn(QStringLiteral("nobody@example.org"), QStringLiteral("x"));
        MessageBar& bar = m_shell->messageBar();
        QTRY_VERIFY(bar.isVisible());
        const QSize window = ShellHarness::windowSize;
        // With the window 1280 wide, the bar's left edge is qRound(0.605 * 1280) = 774 and its
        // right edge is the last column, 1279.
        QCOMPARE(bar.geometry().left(), qRound(0.605 * window.width()));
        QCOMPARE(bar.geometry().right(), window.width() - 1);
        QCOMPARE(bar.height(), 50);
        QVERIFY(bar.geometry().bottom() < window.height());
        // The bottom edge must lie within the last 30 pixels of the window's height.
        QVERIFY(bar.geometry().bottom() > window.height() - 30);

        // After resizing to 1600 by 900, the left edge moves to qRound(968.0) = 968 and the right
        // edge to 1599, so the bar follows the window's width.
        m_shell->window()->resize(1600, 900);
        QTRY_COMPARE(bar.geometry().left(), qRound(0.605 * 1600));
        QCOMPARE(bar.geometry().right(), 1599);
    }

    void rememberMeUntickedForgetsAtOnce_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("box") << QStringLiteral("rememberMe");
        // Clicking the label must toggle the box exactly as clicking the box does.
        QTest::newRow("label") << QStringLiteral("rememberMeLabel");
    }
    void rememberMeUntickedForgetsAtOnce() {
        QFETCH(QString, control);
        auto* box = m_shell->find<QCheckBox>("rememberMe");
        auto* clicked = m_shell->top()->findChild<QAbstractButton*>(control);
        setEntry("loggedUser", rememberedEarlier);

        QTest::mouseClick(clicked, Qt::LeftButton);
        QVERIFY(box->isChecked());
        // Ticking alone leaves the earlier credentials in place; only unticking clears them at
        // once.
        QCOMPARE(entry("loggedUser"), rememberedEarlier);

        QTest::mouseClick(clicked, Qt::LeftButton);
        QVERIFY(!box->isChecked());
        QCOMPARE(entry("loggedUser"), json::object());
    }

    // Every way of ticking the box counts, the ones that send no `clicked` included: what the box shows is
    // what the sign-in does.
    void rememberMeFollowsTheBoxHoweverItIsTicked_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("assistive tool's Toggle action") << QStringLiteral("toggle");
        QTest::newRow("space bar") << QStringLiteral("space");
        QTest::newRow("label") << QStringLiteral("label");
    }
    void rememberMeFollowsTheBoxHoweverItIsTicked() {
        QFETCH(QString, way);
        auto* box = m_shell->find<QCheckBox>("rememberMe");
        // Each way of ticking is applied three times, giving on, off, on, so the box is ticked
        // when the sign-in starts.
        const auto tick = [&] {
            if (way == QLatin1String("toggle")) {
                // The accessible Toggle action changes the check state without sending a mouse
                // click.
                QVERIFY(doAccessibleAction(box, QAccessibleActionInterface::toggleAction()));
            } else if (way == QLatin1String("space")) {
                box->setFocus(Qt::TabFocusReason);
                QTest::keyClick(box, Qt::Key_Space);
            } else {
                QTest::mouseClick(m_shell->find<QAbstractButton>("rememberMeLabel"), Qt::LeftButton);
            }
        };
        setEntry("loggedUser", rememberedEarlier);
        tick();
        QVERIFY(box->isChecked());
        tick();
        QVERIFY(!box->isChecked());
        // Unticking must clear the stored credentials; this is polled because not every way of
        // ticking clears them synchronously.
        QTRY_COMPARE(entry("loggedUser"), json::object());
        tick();
        QVERIFY(box->isChecked());

        signIn(LocalContentFixture::providerEmail, LocalContentFixture::providerPassword);
        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("dashboardScreen"));
        // The last tick must count too, so the signed-in credentials are remembered.
        QCOMPARE(entry("loggedUser"), json({{"email", LocalContentFixture::providerEmail},
                                            {"password", LocalContentFixture::providerPassword}}));
    }

    // An assistive tool's "Press" signs in as a click does.
    void assistivePressSignsIn() {
        typeCredentials(LocalContentFixture::providerEmail, LocalContentFixture::providerPassword);
        QVERIFY(doAccessibleAction(m_shell->find<QAbstractButton>("loginButton"),
                                   QAccessibleActionInterface::pressAction()));
        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("dashboardScreen"));
    }

    void eyeFlipsBetweenDotsAndText() {
        auto* password = m_shell->find<QLineEdit>("password");
        auto* eye = m_shell->find<QToolButton>("passwordEye");
        // The eye button takes Tab focus, and its accessible name follows the state: "Show
        // password" while dots are shown, "Hide password" while plain text is shown.
        QCOMPARE(eye->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        QCOMPARE(eye->accessibleName(), QStringLiteral("Show password"));

        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        QCOMPARE(eye->accessibleName(), QStringLiteral("Hide password"));

        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
    }

    void enterInAFieldDoesNotSignIn() {
        typeCredentials(LocalContentFixture::providerEmail, LocalContentFixture::providerPassword);
        // Return in the password field and Enter in the email field are both pressed; 300 ms later
        // the button still reads Login and no account is signed in.
        QTest::keyClick(m_shell->find<QLineEdit>("password"), Qt::Key_Return);
        QTest::keyClick(m_shell->find<QLineEdit>("email"), Qt::Key_Enter);
        QTest::qWait(300);
        QCOMPARE(m_shell->find<QAbstractButton>("loginButton")->text(), QStringLiteral("Login"));
        QVERIFY(!m_shell->fixture().account().isSignedIn());
        QCOMPARE(m_shell->top()->objectName(), QStringLiteral("loginScreen"));
    }

    void keyboardAloneSignsIn() {
        typeCredentials(LocalContentFixture::providerEmail, LocalContentFixture::providerPassword);
        auto* button = m_shell->find<QAbstractButton>("loginButton");
        // The button must accept Tab focus, and Space on it must sign in with no mouse used.
        QVERIFY(button->focusPolicy() & Qt::TabFocus);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("dashboardScreen"));
    }

    void forgotPasswordOpensTheResetScreen() {
        QTest::mouseClick(m_shell->find<QAbstractButton>("forgotPassword"), Qt::LeftButton);
        // Compared without QTRY, so the reset screen must already be on top when the click
        // returns.
        QCOMPARE(m_shell->top()->objectName(), QStringLiteral("resetPasswordScreen"));
    }

    // The closed screen's continuation is dropped: nothing is written for it and nothing is shown.
    void closingTheWindowWhileSigningInIsHarmless() {
        signIn(LocalContentFixture::providerEmail, LocalContentFixture::providerPassword);
        // The window is destroyed right after the click; the server still signs the account in,
        // but the 300 ms wait shows that nothing is written to the user entries for the destroyed
        // screen.
        m_shell->closeWindow();

        QTRY_VERIFY(m_shell->fixture().account().isSignedIn());
        QTest::qWait(300);
        QCOMPARE(entry("user"), json::object());
        QCOMPARE(entry("users"), json::object());
    }

    // A failed attempt still leaves no remembered credentials, even when its screen is gone.
    void closingTheWindowWhileASignInFailsIsHarmless() {
        QTest::mouseClick(m_shell->find<QCheckBox>("rememberMe"), Qt::LeftButton);
        setEntry("loggedUser", rememberedEarlier);
        // Remember Me is ticked and the password is wrong; even with the screen gone, the failure
        // must still clear "loggedUser".
        signIn(LocalContentFixture::providerEmail, QStringLiteral("wrong password"));
        m_shell->closeWindow();

        QTRY_COMPARE(entry("loggedUser"), json::object());
        QVERIFY(!m_shell->fixture().account().isSignedIn());
    }

private:
    // keyClicks appends to whatever the field already holds, so each test calls this once on empty
    // fields.
    void typeCredentials(const QString& email, const QString& password) {
        QTest::keyClicks(m_shell->find<QLineEdit>("email"), email);
        QTest::keyClicks(m_shell->find<QLineEdit>("password"), password);
    }
    // The button click is what starts the sign-in, since Enter in a field does not.
    void signIn(const QString& email, const QString& password) {
        typeCredentials(email, password);
        QTest::mouseClick(m_shell->find<QAbstractButton>("loginButton"), Qt::LeftButton);
    }

    std::unique_ptr<ShellHarness> m_shell;
};

QTEST_MAIN(SignInTest)
#include "sign_in_test.moc"
