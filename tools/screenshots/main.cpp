// Renders the application's screens with demo data to PNG files, for looking at:
//     quillmere_screenshots DEMO_CONTENT_JSON OUTPUT_DIRECTORY
// The screens run against an in-process local content server holding the demo content and one demo
// provider whose password is made up for this run only.

#include "captures.h"
#include "platform/preferences_store.h"
#include "session.h"
#include "singleton/singleton.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>

namespace quillmere::screenshots {

namespace {

const char* const demoEmail = "demo.provider@example.org";

QString madeUpPassword() {
    QString password;
    for (int i = 0; i < 24; ++i)
        password.append(QChar(u'a' + QRandomGenerator::system()->bounded(26)));
    return password;
}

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

    captureMediaCenter(session);
    captureCurricula(session);
    captureUnits(session);
    captureLessons(session);
    captureDashboard(session);

    // The drawer shows focus mode from the first frame of a screen built while it is on.
    writeEntry("lockNavigation", {{"status", true}});
    session.showRoot(true);
    session.capture("dashboard-focus-mode.png");

    // A new password set meanwhile ends the session at the next request to the store.
    server.setPassword(demoEmail, madeUpPassword().toStdString());
    session.shell().replace(ScreenId::Curriculums);
    session.waitForScreen("loginScreen");
    session.waitForMessageBar(true);
    session.capture("session-ended.png");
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
