// Renders the application's screens with demo data to PNG files, for looking at:
//     quillmere_screenshots DEMO_CONTENT_JSON OUTPUT_DIRECTORY
// The screens run against an in-process local content server holding the demo content and one demo
// provider whose password is made up for this run only.

#include "backend/account_client.h"
#include "backend/firestore_client.h"
#include "main/message_bar.h"
#include "main/navigator.h"
#include "main/quillmere_provider.h"
#include "platform/host_services.h"
#include "platform/preferences_store.h"
#include "singleton/singleton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QTest>
#include <QVBoxLayout>
#include <cstdio>
#include <memory>
#include <quillmere/content_server.h>

namespace quillmere::screenshots {

namespace {

constexpr QSize windowSize{1280, 720};
constexpr int loadMilliseconds = 10000;
const char* const demoEmail = "demo.provider@example.org";

class NoHostServices final : public HostServices {
public:
    bool openUrl(const QUrl&) override { return false; }
    void requestWindowInfo(WindowInfoHandler handler) override { handler(std::nullopt); }
    void setWindowFrame(const QRectF&) override {}
    void setMinimumWindowSize(const QSizeF&) override {}
    void setMaximumWindowSize(const QSizeF&) override {}
    PackageInfo packageInfo() const override {
        return {QStringLiteral("1.2.15"), QStringLiteral("13"), QStringLiteral("Quillmere Provider"),
                QStringLiteral("quillmere_provider_app")};
    }
};

QString madeUpPassword() {
    QString password;
    for (int i = 0; i < 24; ++i)
        password.append(QChar(u'a' + QRandomGenerator::system()->bounded(26)));
    return password;
}

void writeEntry(const char* key, const nlohmann::ordered_json& value) {
    QCoro::waitFor(Singleton::setSingleton(QString::fromLatin1(key), value));
}

// The application in a window of its own, driven like a provider would drive it.
class Session {
public:
    Session(content::ContentServer& server, QDir output)
        : m_endpoints(ServiceEndpoints::singleOrigin(QUrl(QString::fromStdString(server.origin())),
                                                     QStringLiteral("quillmere-local"),
                                                     QStringLiteral("local")))
        , m_account(m_network, m_endpoints)
        , m_store(m_network, m_endpoints, m_account)
        , m_context{m_account, m_store, m_host}
        , m_output(std::move(output)) {}

    void showRoot(bool signedIn) {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_root = new QuillmereProvider(signedIn, m_context, m_window.get());
        layout->addWidget(m_root);
        m_window->resize(windowSize);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            throw std::runtime_error("The window was never shown");
    }

    template <typename Widget>
    Widget& find(const char* objectName) const {
        auto* widget = m_root->navigator().top()->findChild<Widget*>(QString::fromLatin1(objectName));
        if (!widget)
            throw std::runtime_error(std::string("No widget ") + objectName + " on the screen shown");
        return *widget;
    }

    void press(const char* objectName) {
        QTest::mouseClick(&find<QAbstractButton>(objectName), Qt::LeftButton);
    }
    void type(const char* objectName, const QString& text) {
        QTest::keyClicks(&find<QLineEdit>(objectName), text);
    }

    void waitForScreen(const char* objectName) {
        const QString name = QString::fromLatin1(objectName);
        if (!QTest::qWaitFor([&] { return m_root->navigator().top()->objectName() == name; },
                             loadMilliseconds))
            throw std::runtime_error(std::string("The screen ") + objectName + " never opened");
    }

    void waitForMessageBar(bool shown) {
        if (!QTest::qWaitFor([&] { return m_root->messageBar().isVisible() == shown; }, loadMilliseconds))
            throw std::runtime_error(shown ? "No message bar was shown" : "The message bar stayed");
    }

    void capture(const char* fileName) {
        QTest::qWait(300);
        const QString path = m_output.filePath(QString::fromLatin1(fileName));
        if (!m_window->grab().save(path))
            throw std::runtime_error("Cannot write " + path.toStdString());
        std::printf("%s\n", qPrintable(path));
    }

private:
    QNetworkAccessManager m_network;
    ServiceEndpoints m_endpoints;
    AccountClient m_account;
    FirestoreClient m_store;
    NoHostServices m_host;
    AppContext m_context;
    QDir m_output;
    std::unique_ptr<QWidget> m_window;
    QuillmereProvider* m_root = nullptr;
};

void renderScreens(content::ContentServer& server, const QString& password, const QDir& output) {
    QCoro::waitFor(Singleton::init(std::make_unique<InMemoryPreferencesStore>()));
    for (const char* key : {"user", "users", "curriculum", "unit", "lesson", "document"})
        writeEntry(key, nlohmann::ordered_json::object());
    writeEntry("choosenDocumentRefType", {{"refType", "curriculum"}});
    writeEntry("lockNavigation", {{"status", false}});

    Session session(server, output);
    session.showRoot(false);
    session.capture("sign-in.png");

    session.press("forgotPassword");
    session.waitForScreen("resetPasswordScreen");
    session.capture("reset-password.png");
    session.press("backToLogin");
    session.waitForScreen("loginScreen");

    session.type("email", QString::fromLatin1(demoEmail));
    session.type("password", QStringLiteral("not the password"));
    session.press("loginButton");
    session.waitForMessageBar(true);
    session.capture("sign-in-failed.png");
    session.waitForMessageBar(false);

    session.find<QLineEdit>("password").clear();
    session.type("password", password);
    session.press("loginButton");
    session.waitForScreen("dashboardScreen");
    session.capture("dashboard.png");

    // The drawer shows focus mode from the first frame of a screen built while it is on.
    writeEntry("lockNavigation", {{"status", true}});
    session.showRoot(true);
    session.capture("dashboard-focus-mode.png");
}

nlohmann::json readJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read " + path.toStdString());
    return nlohmann::json::parse(file.readAll().toStdString());
}

} // namespace

} // namespace quillmere::screenshots

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DEMO_CONTENT_JSON OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    using namespace quillmere;
    try {
        const QDir output(QString::fromLocal8Bit(argv[2]));
        if (!output.exists() && !QDir().mkpath(output.path()))
            throw std::runtime_error("Cannot create " + output.path().toStdString());

        content::ContentServer server(":memory:");
        server.start();
        server.importJson(screenshots::readJson(QString::fromLocal8Bit(argv[1])));
        const QString password = screenshots::madeUpPassword();
        server.addProvider(screenshots::demoEmail, "Demo Provider", password.toStdString());

        screenshots::renderScreens(server, password, output);
        server.stop();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillmere_screenshots: %s\n", error.what());
        return 1;
    }
}
