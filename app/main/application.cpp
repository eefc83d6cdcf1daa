/*
 * Builds the application's long-lived services and runs its start-up sequence. The constructor
 * starts the local content server when the configuration asks for one, picks the service
 * endpoints, and builds the account and content store clients on one shared network manager;
 * AppContext then bundles references to them for the screens. main() is a coroutine: it opens the
 * preferences store and hands it to Singleton, rewrites the default entries, asks the host for the
 * window's placement, tries the remembered sign-in, and only then shows the root widget. The
 * destructor undoes this in dependency order: screens first, then running requests, then the local
 * server.
 */
#include "main/application.h"

#include "backend/account_client.h"
#include "backend/firestore_client.h"
#include "backend/http_exchange.h"
#include "helpers/log_categories.h"
#include "main/quillmere_provider.h"
#include "main/signed_in_user.h"
#include "main/window_placement.h"
#include "platform/credential_store.h"
#include "platform/host_services.h"
#include "platform/persistent_preferences_store.h"
#include "platform/preferences_store.h"
#include "singleton/singleton.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <quillmere/content_server.h>
#include <utility>
#include <vector>

namespace quillmere {

namespace {

// Used both by the local server and by a shared server when the build names no project of its own.
const QString localProjectId = QStringLiteral("quillmere-local");
// The local content server accepts any non-empty key, as the official emulators do.
const QString localApiKey = QStringLiteral("local");

// Returns null when no local store is configured; a failing start is left to propagate out of the
// Application constructor, where the entry point catches it.
std::unique_ptr<content::ContentServer> startLocalServer(const AppConfiguration& configuration) {
    if (!configuration.usesLocalContentServer())
        return nullptr;
    // The server creates the store's missing folders itself, readable by the user alone.
    const QFileInfo file(configuration.localStoreFile);
    content::ServerSettings settings;
    settings.idTokenLifetime = configuration.localTokenLifetime;
    auto server = std::make_unique<content::ContentServer>(
        std::filesystem::path(file.absoluteFilePath().toStdString()), settings);
    // Must run before origin() is read here and by endpointsFor(), which points the clients at
    // that origin.
    server->start();
    qCInfo(logStartup).noquote() << "Local content server for" << file.absoluteFilePath() << "at"
                                 << QString::fromStdString(server->origin());
    return server;
}

// The shared server speaks the local server's protocols; the project and key are its own unless the
// build names others.
ServiceEndpoints sharedServerEndpoints(const AppConfiguration& configuration) {
    // The extra CA file is optional; when it cannot be read, start-up only warns and goes on with
    // the system's certificates.
    if (!configuration.contentServerCaFile.isEmpty() &&
        !trustCertificateAuthorities(configuration.contentServerCaFile))
        qCWarning(logStartup).noquote()
            << "No PEM certificate could be read from" << configuration.contentServerCaFile
            << "(QUILLMERE_CONTENT_SERVER_CA); only the system's are trusted";
    qCInfo(logStartup).noquote() << "Content server" << configuration.contentServer;
    // An empty project or key falls back to the local values, so a build naming only the server
    // address still reaches it.
    return ServiceEndpoints::singleOrigin(
        QUrl(configuration.contentServer),
        configuration.projectId.isEmpty() ? localProjectId : configuration.projectId,
        configuration.apiKey.isEmpty() ? localApiKey : configuration.apiKey);
}

// Precedence: explicit endpoints from the configuration, then a named shared server, then the
// running local server, and last the cloud services.
ServiceEndpoints endpointsFor(const AppConfiguration& configuration,
                              const content::ContentServer* localServer) {
    if (configuration.endpoints)
        return *configuration.endpoints;
    if (!configuration.contentServer.isEmpty())
        return sharedServerEndpoints(configuration);
    if (localServer)
        return ServiceEndpoints::singleOrigin(QUrl(QString::fromStdString(localServer->origin())),
                                              localProjectId, localApiKey);
    // The cloud branch passes the configured project and key as they are, without the local
    // fallbacks.
    return ServiceEndpoints::cloud(configuration.projectId, configuration.apiKey);
}

// Writes one diagnostic line when the first screen has been drawn: start-up time is measured from it. The
// whole window is painted in one pass, so the line goes out on the turn of the event loop after the first
// widget of the screen was painted.
class FirstPaintReporter final : public QObject {
public:
    // Parented to the screen, so it is deleted with it even if no paint ever arrives.
    explicit FirstPaintReporter(QWidget& screen)
        : QObject(&screen)
        , m_screen(screen) {
        m_sinceStart.start();
        // Installed on the whole application because paint events go to each child widget, not to
        // the screen itself.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Matches the screen or any widget inside it; paints of other windows are ignored.
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            (watched == &m_screen || m_screen.isAncestorOf(static_cast<QWidget*>(watched)))) {
            // Removed at the first match so the diagnostic line is written at most once.
            qApp->removeEventFilter(this);
            // A zero-delay timer runs after the current paint pass has finished, so the elapsed
            // time covers the whole first screen.
            QTimer::singleShot(0, this, [this] {
                qCInfo(logStartup) << "First screen drawn" << m_sinceStart.elapsed()
                                   << "ms after the root was built";
                deleteLater();
            });
        }
        // Always false: the paint event still reaches its widget.
        return false;
    }

private:
    QWidget& m_screen;
    QElapsedTimer m_sinceStart;
};

// The entries every start writes, in this order; the others keep what the backing store holds.
std::vector<std::pair<QString, nlohmann::ordered_json>> defaultEntries() {
    const auto empty = nlohmann::ordered_json::object();
    return {{QStringLiteral("user"), empty},
            {QStringLiteral("users"), empty},
            {QStringLiteral("curriculum"), empty},
            {QStringLiteral("unit"), empty},
            {QStringLiteral("lesson"), empty},
            {QStringLiteral("document"), empty},
            {QStringLiteral("choosenDocumentRefType"), {{"refType", "curriculum"}}},
            {QStringLiteral("lockNavigation"), {{"status", false}}}};
}

} // namespace

StartupOptions StartupOptions::forThisPlatform(AppConfiguration configuration) {
    StartupOptions options{std::move(configuration), {}};
#ifdef Q_OS_WIN
    // The in-memory store keeps nothing after the process ends.
    options.openPreferences = []() -> QCoro::Task<std::unique_ptr<PreferencesStore>> {
        co_return std::make_unique<InMemoryPreferencesStore>();
    };
#else
    options.openPreferences = []() -> QCoro::Task<std::unique_ptr<PreferencesStore>> {
        const QDir configDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
        // The folder must exist before the settings file can be opened in it.
        QDir().mkpath(configDir.absolutePath());
        const QString settingsFile = configDir.filePath(QString::fromLatin1("preferences.ini"));
        // The keys listed here go to the credential store passed alongside rather than into the
        // settings file.
        const QSet<QString> secretKeys{QString::fromLatin1("loggedUser")};
        co_return co_await PersistentPreferencesStore::open(
            settingsFile,
            std::make_unique<KeychainCredentialStore>(QString::fromLatin1("Quillmere Provider")), secretKeys);
    };
#endif
    return options;
}

// Members are built in their declaration order: the local server before the account client,
// because endpointsFor() reads its origin; the network manager before both clients; and the
// account client before the store, which takes its endpoints and the account itself. Reordering
// the declarations in the header would break this.
Application::Application(QWidget& window, std::unique_ptr<HostServices> host, QStringList arguments,
                         StartupOptions options)
    : QObject(&window)
    , m_window(window)
    , m_host(std::move(host))
    , m_arguments(std::move(arguments))
    , m_options(std::move(options))
    , m_localServer(startLocalServer(m_options.configuration))
    , m_account(std::make_unique<AccountClient>(m_network,
                                                endpointsFor(m_options.configuration, m_localServer.get())))
    , m_store(std::make_unique<FirestoreClient>(m_network, m_account->endpoints(), *m_account))
    , m_context{*m_account, *m_store, *m_host, m_localServer.get(),
                m_localServer ? QFileInfo(m_options.configuration.localStoreFile).absoluteFilePath()
                              : QString()} {}

// Order matters: screens hold references to the clients, and requests still running belong to
// coroutines that pass through those clients.
Application::~Application() {
    // Screens hold references to the clients: they go first.
    delete m_root;
    // What the screens left running ends now, while the clients its coroutines pass through still exist.
    cancelUnfinishedRequests(m_network);
    if (m_localServer)
        m_localServer->stop();
}

QCoro::Task<void> Application::main() {
    // The Application is a child of the window and may be deleted while a step is suspended; after
    // each await this pointer is checked so no member of a destroyed object is touched.
    const QPointer<Application> self(this);
    // Every later Singleton call relies on this init, so it comes first.
    co_await Singleton::init(co_await m_options.openPreferences());
    if (!self)
        co_return;
    co_await writeDefaultEntries();
    if (!self)
        co_return;
    // Not awaited: the host's answer arrives through a callback, possibly after the root is
    // already shown.
    placeWindowWhenScreenKnown();
    co_await signInWithRememberedCredentials();
    if (!self)
        co_return;
    // The first screen follows whatever the account reports after the sign-in attempt, successful
    // or not.
    showRoot(m_account->isSignedIn());
}

QCoro::Task<void> Application::writeDefaultEntries() {
    // Reset at every start, so an edit or a focus mode left over from an earlier run is never picked up.
    for (const auto& [key, value] : defaultEntries())
        co_await Singleton::setSingleton(key, value);
}

void Application::placeWindowWhenScreenKnown() {
    m_host->requestWindowInfo([self = QPointer<Application>(this)](std::optional<QRectF> visibleFrame) {
        // An empty frame means the host could not say; the window then keeps the size the host
        // gave it.
        if (!self || !visibleFrame)
            return;
        const auto placement = WindowPlacement::forVisibleFrame(*visibleFrame);
        self->m_host->setWindowFrame(placement.frame);
        self->m_host->setMinimumWindowSize(placement.minimumSize);
        self->m_host->setMaximumWindowSize(placement.maximumSize);
    });
}

QCoro::Task<void> Application::signInWithRememberedCredentials() {
    auto remembered = nlohmann::ordered_json::object();
    // A missing or unreadable entry throws; it is treated like no remembered sign-in.
    try {
        remembered = Singleton::getSingleton(QStringLiteral("loggedUser"));
    } catch (const std::exception& error) {
        qCInfo(logStartup) << "No remembered sign-in:" << error.what();
    }
    if (remembered.empty())
        co_return;
    try {
        // Missing fields become empty strings and are passed on as they are.
        const auto email = QString::fromStdString(remembered.value("email", std::string()));
        const auto password = QString::fromStdString(remembered.value("password", std::string()));
        co_await m_account->signInWithPassword(email, password);
        co_await storeSignedInUser(*m_store, email);
    } catch (const std::exception& error) {
        qCWarning(logStartup) << "Automatic sign-in failed:" << error.what();
    }
}

void Application::showRoot(bool signedIn) {
    m_root = new QuillmereProvider(signedIn, m_context, &m_window);
    // An existing layout on the window is reused; otherwise a margin-free one is made so the root
    // fills the window.
    if (!m_window.layout()) {
        auto* layout = new QVBoxLayout(&m_window);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    m_window.layout()->addWidget(m_root);
    new FirstPaintReporter(*m_root);
    m_root->show();
}

} // namespace quillmere
