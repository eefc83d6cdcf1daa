/*
 * Builds the Application on a fake host and the local content fixture, awaits its main, and checks
 * what start-up leaves behind: the failure window for an unreadable store, the first-provider
 * hint, default preferences written over leftovers, window placement from the screen size, sign-in
 * from a remembered login, and when the keyring behind the "loggedUser" secret is called. init
 * gives every test and data row a fresh fixture, window and in-memory keyring, and no settings
 * file, so a test that needs an earlier run's leftovers writes them first. The fake credential
 * store shares the keyring hash, reachability flag and call counter with the test object by
 * reference. A test can therefore flip the flag before start and count calls afterwards.
 */
#include "backend/account_client.h"
#include "main/application.h"
#include "main/navigator.h"
#include "main/quillmere_provider.h"
#include "main/start_failure_page.h"
#include "platform/credential_store.h"
#include "platform/host_services.h"
#include "platform/persistent_preferences_store.h"
#include "platform/preferences_store.h"
#include "singleton/singleton.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

using namespace quillmere;
using json = nlohmann::ordered_json;

namespace {

// Records each window-geometry call so tests can compare them afterwards. The screen frame goes
// out through a zero-delay single shot, so the handler runs on a later event-loop turn and never
// inside requestWindowInfo. The frame is captured when the request is made, so changing
// screenFrame afterwards does not alter a reply already queued.
class FakeHost final : public HostServices {
public:
    // Passed to every window-info handler; if it is left empty, the handler receives nullopt.
    std::optional<QRectF> screenFrame;
    // Stays empty until the application calls the matching setter; the placement test waits on
    // this one.
    std::optional<QRectF> frameSet;
    std::optional<QSizeF> minimumSet;
    std::optional<QSizeF> maximumSet;

    bool openUrl(const QUrl&) override { return true; }
    void requestWindowInfo(WindowInfoHandler handler) override {
        QTimer::singleShot(0, [handler = std::move(handler), frame = screenFrame] { handler(frame); });
    }
    void setWindowFrame(const QRectF& frame) override { frameSet = frame; }
    void setMinimumWindowSize(const QSizeF& size) override { minimumSet = size; }
    void setMaximumWindowSize(const QSizeF& size) override { maximumSet = size; }
    PackageInfo packageInfo() const override {
        return PackageInfo::fromProductVersion("1.2.15+13", "app", "app");
    }
};

// Holds secrets in memory, or refuses every call as a machine without a reachable keyring does.
class FakeCredentialStore final : public CredentialStore {
public:
    // Holds references, not copies, so the hash, flag and counter must outlive the store; they are
    // fields of the test object, which they do.
    FakeCredentialStore(QHash<QString, QString>& secrets, bool reachable, int& calls)
        : m_secrets(secrets)
        , m_reachable(reachable)
        , m_calls(calls) {}

    QCoro::Task<std::optional<QString>> read(const QString& key) override {
        // Counted before the reachability check, so a refused call still adds one;
        // unreachableKeyringIsNotAskedAgainInTheSameRun relies on that.
        ++m_calls;
        if (!m_reachable)
            throw CredentialStoreError("no keyring");
        const auto found = m_secrets.constFind(key);
        // A missing key yields nullopt; only an unreachable keyring throws.
        co_return found == m_secrets.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }
    QCoro::Task<void> write(const QString& key, const QString& secret) override {
        ++m_calls;
        if (!m_reachable)
            throw CredentialStoreError("no keyring");
        // QHash::insert replaces an existing value, so clearing a held entry overwrites it, as
        // keyringIsAskedOnlyWhenItMustBe expects.
        m_secrets.insert(key, secret);
        co_return;
    }

private:
    QHash<QString, QString>& m_secrets;
    bool m_reachable;
    int& m_calls;
};

// Produces the exact text compared against the keyring. ordered_json keeps email before password,
// and dump writes without spaces, so any change here must still match what the preferences store
// writes.
QString rememberedLogin(const QString& email, const QString& password) {
    return QString::fromStdString(
        json{{"email", email.toStdString()}, {"password", password.toStdString()}}.dump());
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::LocalContentFixture> m_content;
    std::unique_ptr<QWidget> m_window;
    // One temporary folder serves the whole test object. init deletes only preferences.ini, so
    // settings persist across two starts inside one test but not between tests.
    QTemporaryDir m_settingsDir;
    QHash<QString, QString> m_keyring;
    bool m_keyringReachable = true;
    int m_keyringCalls = 0;
    // Points at the host owned by the Application that start built last; it is null until then and
    // is replaced on each start.
    FakeHost* m_host = nullptr;

    // On the fixture's server unless `configuration` names another.
    Application& start(std::function<QCoro::Task<std::unique_ptr<PreferencesStore>>()> openPreferences,
                       AppConfiguration configuration = {}) {
        auto host = std::make_unique<FakeHost>();
        // The 3840 by 2160 screen is what the placement test's expected frame and size limits come
        // from.
        host->screenFrame = QRectF(0, 0, 3840, 2160);
        m_host = host.get();
        // A configuration that names a local store file keeps its own endpoints; any other
        // configuration is pointed at the fixture's server.
        if (configuration.localStoreFile.isEmpty())
            configuration.endpoints = m_content->endpoints();
        auto* application =
            new Application(*m_window, std::move(host), {}, {configuration, std::move(openPreferences)});
        // Runs main to completion, so the screen, the account and the singletons are settled
        // before the test checks them.
        test::await(application->main());
        return *application;
    }

    std::function<QCoro::Task<std::unique_ptr<PreferencesStore>>()> persistentPreferences() {
        return [this]() -> QCoro::Task<std::unique_ptr<PreferencesStore>> {
            // Each call of the returned factory opens the same preferences.ini with a new fake
            // credential store over the shared keyring state; only "loggedUser" is listed as
            // secret.
            const QString settingsFile = m_settingsDir.filePath(QString::fromLatin1("preferences.ini"));
            const QSet<QString> secretKeys{QString::fromLatin1("loggedUser")};
            co_return co_await PersistentPreferencesStore::open(
                settingsFile,
                std::make_unique<FakeCredentialStore>(m_keyring, m_keyringReachable, m_keyringCalls),
                secretKeys);
        };
    }

    // What an earlier run that ticked "Remember Me" leaves behind.
    void rememberFromEarlierRun(const QString& email, const QString& password) {
        // The keyring gets the login JSON, and the settings file gets a true flag under
        // credentialStore/loggedUser, written in the same ini format the persistent store opens.
        m_keyring.insert("loggedUser", rememberedLogin(email, password));
        QSettings(m_settingsDir.filePath("preferences.ini"), QSettings::IniFormat)
            .setValue("credentialStore/loggedUser", true);
    }

    static QString screenName(const Application& application) {
        // Gives the full class name of the top screen, namespace included, such as
        // "quillmere::DashboardScreen".
        return QString::fromLatin1(application.root()->navigator().top()->metaObject()->className());
    }

private Q_SLOTS:
    // Runs before every test function and before each data row.
    void init() {
        m_content = std::make_unique<test::LocalContentFixture>();
        m_window = std::make_unique<QWidget>();
        m_keyring.clear();
        m_keyringReachable = true;
        m_keyringCalls = 0;
        QVERIFY(m_settingsDir.isValid());
        // Removing the file, not the folder, keeps m_settingsDir valid while dropping the previous
        // test's preferences.
        QFile::remove(m_settingsDir.filePath("preferences.ini"));
    }

    void cleanup() {
        m_window.reset();
        m_content.reset();
    }

    // What the app's entry does when the application cannot be built: the window names the reason and the
    // store file, and Close ends the run.
    void aDamagedLocalStoreIsExplainedInTheWindow() {
        QTemporaryDir folder;
        const QString storeFile = folder.filePath(QStringLiteral("content.sqlite"));
        QFile damaged(storeFile);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // The SQLite file header followed by 4096 filler bytes makes the file look like a store
        // whose contents cannot be read.
        damaged.write(QByteArray("SQLite format 3").append('\0').append(QByteArray(4096, 'x')));
        damaged.close();

        AppConfiguration configuration;
        configuration.localStoreFile = storeFile;
        QString reason;
        try {
            // The constructor itself throws, so main is never reached and the reason comes from
            // the exception text.
            new Application(*m_window, std::make_unique<FakeHost>(), {},
                            {configuration, persistentPreferences()});
            QFAIL("the application started on a damaged store");
        } catch (const std::runtime_error& error) {
            reason = QString::fromStdString(error.what());
        }
        int closed = 0;
        // The callback counts closes; the button and closing the window must each call it exactly
        // once.
        showStartFailure(*m_window, reason, configuration.localStoreFile, [&closed] { ++closed; });
        m_window->show();

        const auto* reasonLabel = m_window->findChild<QLabel*>(QStringLiteral("startFailureReason"));
        const auto* fileLabel = m_window->findChild<QLabel*>(QStringLiteral("startFailureStoreFile"));
        QVERIFY(reasonLabel && fileLabel);
        QCOMPARE(reasonLabel->text(), reason);
        // Either wording is accepted, and the full reason is printed if neither appears.
        QVERIFY2(reason.contains(QStringLiteral("damaged")) ||
                     reason.contains(QStringLiteral("not a content store")),
                 qPrintable(reason));
        // The label shows the path with native separators, so the comparison converts it the same
        // way.
        QVERIFY(fileLabel->text().contains(QDir::toNativeSeparators(storeFile)));
        auto* close = m_window->findChild<QPushButton*>(QStringLiteral("closeButton"));
        QVERIFY(close && close->isVisible());
        close->click();
        QCOMPARE(closed, 1);
        // The window's own close button ends the same way, not as a normal end of the app.
        m_window->close();
        QCOMPARE(closed, 2);
    }

    void aLocalStoreWithoutProviderTellsHowToCreateOne_data() {
        QTest::addColumn<bool>("providerExists");
        // Nothing exists at this path before start, so the store has no provider.
        QTest::newRow("store the app created") << false;
        QTest::newRow("store with a provider") << true;
    }
    void aLocalStoreWithoutProviderTellsHowToCreateOne() {
        QFETCH(bool, providerExists);
        QTemporaryDir folder;
        AppConfiguration configuration;
        configuration.localStoreFile = folder.filePath(QStringLiteral("content.sqlite"));
        if (providerExists) {
            // Writes a provider into the store file before the application opens it.
            content::ContentServer(configuration.localStoreFile.toStdString())
                .addProvider("first@example.org", "First", "secret password");
        }

        const Application& application = start(persistentPreferences(), configuration);
        QVERIFY(application.localContentServer());
        QCOMPARE(screenName(application), QStringLiteral("quillmere::LoginScreen"));
        const auto* hint = m_window->findChild<QLabel*>(QStringLiteral("firstProviderHint"));
        // The hint appears only when the store has no provider.
        QCOMPARE(hint != nullptr, !providerExists);
        if (hint) {
            // The command must quote the store path in native form, as a user would type it.
            QVERIFY2(hint->text().contains(QStringLiteral("add-provider --data \"%1\" --email")
                                               .arg(QDir::toNativeSeparators(configuration.localStoreFile))),
                     qPrintable(hint->text()));
        }
    }

    void writesDefaultsOverLeftoversAndShowsSignIn() {
        // Values under three keys that start-up must overwrite with its defaults.
        const QHash<QString, QString> leftovers{{"curriculum", R"({"id":"c1","name":"Old"})"},
                                                {"lockNavigation", R"({"status":true})"},
                                                {"choosenDocumentRefType", R"({"refType":"lesson"})"}};
        // The preferences are in memory, so the keyring takes no part.
        auto& application = start([leftovers]() -> QCoro::Task<std::unique_ptr<PreferencesStore>> {
            co_return std::make_unique<InMemoryPreferencesStore>(leftovers);
        });

        // After start every leftover is replaced: curriculum becomes an empty object,
        // lockNavigation is false and the reference type is "curriculum".
        QCOMPARE(Singleton::getSingleton("curriculum"), json::object());
        QCOMPARE(Singleton::getSingleton("user"), json::object());
        QCOMPARE(Singleton::getSingleton("users"), json::object());
        QCOMPARE(Singleton::getSingleton("lockNavigation"), (json{{"status", false}}));
        QCOMPARE(Singleton::getSingleton("choosenDocumentRefType"), (json{{"refType", "curriculum"}}));
        // Keys that start-up never writes stay absent, and reading an absent key throws
        // StateStoreError rather than giving null.
        QVERIFY_THROWS_EXCEPTION(StateStoreError, Singleton::getSingleton("choosenCurriculum"));
        QVERIFY_THROWS_EXCEPTION(StateStoreError, Singleton::getSingleton("loggedUser"));
        QVERIFY(!application.context().account.isSignedIn());
        QCOMPARE(screenName(application), QStringLiteral("quillmere::LoginScreen"));
    }

    void placesWindowWhenScreenInformationArrives() {
        start([]() -> QCoro::Task<std::unique_ptr<PreferencesStore>> {
            co_return std::make_unique<InMemoryPreferencesStore>();
        });
        // QTRY is needed because the host answers on a later event-loop turn.
        QTRY_VERIFY(m_host->frameSet.has_value());
        // With the 3840 by 2160 screen, the frame and the minimum are 1920 by 1080, half of each
        // side, and the maximum is 2880 by 1620, three quarters. The frame's left edge at 960
        // centres it horizontally.
        QCOMPARE(*m_host->frameSet, QRectF(960, 360, 1920, 1080));
        QCOMPARE(*m_host->minimumSet, QSizeF(1920, 1080));
        QCOMPARE(*m_host->maximumSet, QSizeF(2880, 1620));
    }

    void rememberedLoginSignsInAutomatically() {
        rememberFromEarlierRun(test::LocalContentFixture::providerEmail,
                               test::LocalContentFixture::providerPassword);
        auto& application = start(persistentPreferences());

        QVERIFY(application.context().account.isSignedIn());
        // The user record comes from the fixture's provider, and users holds that record as its
        // only entry.
        const json expectedUser{{"id", m_content->providerId().toStdString()},
                                {"name", test::LocalContentFixture::providerName},
                                {"email", test::LocalContentFixture::providerEmail}};
        QCOMPARE(Singleton::getSingleton("user"), expectedUser);
        QCOMPARE(Singleton::getSingleton("users"), (json{{"users", json::array({expectedUser})}}));
        QCOMPARE(screenName(application), QStringLiteral("quillmere::DashboardScreen"));
    }

    void outdatedRememberedLoginFallsBackToSignIn() {
        // Only the keyring entry is written, with a password that no longer matches, so sign-in
        // fails and start-up leaves the login screen and an empty user.
        m_keyring.insert("loggedUser",
                         rememberedLogin(test::LocalContentFixture::providerEmail, "changed elsewhere"));
        auto& application = start(persistentPreferences());

        QVERIFY(!application.context().account.isSignedIn());
        QCOMPARE(Singleton::getSingleton("user"), json::object());
        QCOMPARE(screenName(application), QStringLiteral("quillmere::LoginScreen"));
    }

    void signedInWithoutUserRecordOpensDashboardWithEmptyUser() {
        // The account service matches e-mails in any letter case; the user record lookup does not.
        rememberFromEarlierRun(QStringLiteral("Provider@Example.org"),
                               test::LocalContentFixture::providerPassword);
        // Sign-in succeeds with the differently cased e-mail, but the exact-e-mail user lookup
        // finds nothing, so user stays an empty object while the dashboard still opens.
        auto& application = start(persistentPreferences());

        QVERIFY(application.context().account.isSignedIn());
        QCOMPARE(Singleton::getSingleton("user"), json::object());
        QCOMPARE(screenName(application), QStringLiteral("quillmere::DashboardScreen"));
    }

    void rememberedPasswordNeverReachesTheSettingsFile_data() {
        QTest::addColumn<bool>("keyringReachable");
        QTest::newRow("keyring reachable") << true;
        QTest::newRow("no keyring") << false;
    }

    void rememberedPasswordNeverReachesTheSettingsFile() {
        QFETCH(bool, keyringReachable);
        // Set before start, so the credential store built for this run sees it.
        m_keyringReachable = keyringReachable;
        start(persistentPreferences());

        const auto remembered = rememberedLogin("someone@example.org", "s3cret-pass");
        // setSingleton reports whether the value was persisted, which here fails only when the
        // keyring is unreachable.
        const bool stored = test::await(Singleton::setSingleton(
            "loggedUser", json{{"email", "someone@example.org"}, {"password", "s3cret-pass"}}));
        QCOMPARE(stored, keyringReachable);
        // Readable for this run either way.
        QCOMPARE(Singleton::getSingleton("loggedUser").value("password", std::string()),
                 std::string("s3cret-pass"));
        // QHash::value gives an empty string when nothing was written.
        QCOMPARE(m_keyring.value("loggedUser"), keyringReachable ? remembered : QString());

        QFile settings(m_settingsDir.filePath("preferences.ini"));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        const auto text = settings.readAll();
        // The defaults written at start-up show the file was written, which gives the absent
        // password below its meaning.
        QVERIFY(text.contains("lockNavigation"));
        QVERIFY(!text.contains("s3cret-pass"));
        // Not even a key for the entry appears in the settings file.
        QVERIFY(!QSettings(settings.fileName(), QSettings::IniFormat).contains("loggedUser"));
    }

    void keyringIsAskedOnlyWhenItMustBe() {
        // Nothing remembered: start-up does not wake the keyring at all.
        start(persistentPreferences());
        // Nothing is remembered and no settings flag exists, so there is no read at start.
        QCOMPARE(m_keyringCalls, 0);

        // Clearing an entry the keyring never held (every failed sign-in does) needs no keyring prompt.
        QVERIFY(test::await(Singleton::setSingleton("loggedUser", json::object())));
        QCOMPARE(m_keyringCalls, 0);
        QVERIFY(test::await(
            Singleton::setSingleton("loggedUser", json{{"email", "a@b.org"}, {"password", "pw1234"}})));
        // Storing a real login is the first call.
        QCOMPARE(m_keyringCalls, 1);

        // The next start reads it back.
        m_window = std::make_unique<QWidget>();
        start(persistentPreferences());
        // Starting again over the same settings folder and keyring reads the stored entry, which
        // is one more call.
        QCOMPARE(m_keyringCalls, 2);
        QCOMPARE(Singleton::getSingleton("loggedUser"), (json{{"email", "a@b.org"}, {"password", "pw1234"}}));

        QVERIFY(test::await(Singleton::setSingleton("loggedUser", json::object())));
        // Clearing an entry the keyring does hold is a write, and afterwards the keyring holds the
        // empty object as text.
        QCOMPARE(m_keyringCalls, 3);
        QCOMPARE(m_keyring.value("loggedUser"), QStringLiteral("{}"));
    }

    void unreachableKeyringIsNotAskedAgainInTheSameRun() {
        m_keyringReachable = false;
        start(persistentPreferences());

        QVERIFY(!test::await(
            Singleton::setSingleton("loggedUser", json{{"email", "a@b.org"}, {"password", "pw1234"}})));
        // One refused write.
        QCOMPARE(m_keyringCalls, 1);
        QVERIFY(!test::await(Singleton::setSingleton("loggedUser", json::object())));
        // After a refusal the clearing write is not attempted: the count stays at one, and the
        // call still reports failure.
        QCOMPARE(m_keyringCalls, 1);
        // The in-memory value keeps the last one set, for this run only.
        QCOMPARE(Singleton::getSingleton("loggedUser"), json::object());
    }
};

// QTEST_MAIN is used because the tests build widgets.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
