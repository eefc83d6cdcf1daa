#pragma once

#include "main/app_context.h"
#include "main/quillmere_provider.h"
#include "platform/app_configuration.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class QWidget;

namespace quillmere {

namespace content {
class ContentServer;
}
class AccountClient;
class FirestoreClient;
class HostServices;
class PreferencesStore;

// What start-up needs from its surroundings; tests replace the preferences store.
struct StartupOptions {
    AppConfiguration configuration;
    std::function<QCoro::Task<std::unique_ptr<PreferencesStore>>()> openPreferences;

    // In memory on Windows, where nothing may outlive a run; elsewhere a settings file in the user's
    // configuration directory with the remembered sign-in in the system's credential store.
    static StartupOptions forThisPlatform(AppConfiguration configuration);
};

// The application library's process-wide services and its start-up sequence. Lives as long as the window
// it draws in.
class Application final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(Application)

public:
    // Connects the account and content store clients (starting the local content server first when the
    // configuration asks for it). Throws when the local content server cannot start.
    Application(QWidget& window, std::unique_ptr<HostServices> host, QStringList arguments,
                StartupOptions options);
    ~Application() override;

    // The start-up sequence: state store and its default entries, window placement, automatic sign-in,
    // then the root application in the window.
    QCoro::Task<void> main();

    AppContext& context() { return m_context; }
    QuillmereProvider* root() const { return m_root; }
    content::ContentServer* localContentServer() const { return m_localServer.get(); }

private:
    QCoro::Task<void> writeDefaultEntries();
    void placeWindowWhenScreenKnown();
    QCoro::Task<void> signInWithRememberedCredentials();
    void showRoot(bool signedIn);

    QWidget& m_window;
    std::unique_ptr<HostServices> m_host;
    QStringList m_arguments;
    StartupOptions m_options;
    std::unique_ptr<content::ContentServer> m_localServer;
    QNetworkAccessManager m_network;
    std::unique_ptr<AccountClient> m_account;
    std::unique_ptr<FirestoreClient> m_store;
    AppContext m_context;
    QPointer<QuillmereProvider> m_root;
};

} // namespace quillmere
