/*
 * Checks how ServiceEndpoints builds the Firestore documents, Identity Toolkit and Secure Token
 * base URLs for a project. cloud() is tested with and without the emulator environment variables,
 * and each variable redirects only its own services. singleOrigin() is tested to route all three
 * through one given origin. Each test relies on init() clearing both variables first, so a
 * variable set in one test cannot leak into the next.
 */
#include "backend/service_endpoints.h"

#include <QtTest>

using namespace quillmere;

class ServiceEndpointsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init() before every test function, so cloud() always starts from the production
    // hosts, whatever the process environment held.
    void init() {
        qunsetenv("FIRESTORE_EMULATOR_HOST");
        qunsetenv("FIREBASE_AUTH_EMULATOR_HOST");
    }

    // With no emulator variables set, the documents URL embeds the project id and the (default)
    // database. The API key and project id are carried through unchanged.
    void cloudUsesTheProductionHosts() {
        const ServiceEndpoints endpoints =
            ServiceEndpoints::cloud(QStringLiteral("proj-1"), QStringLiteral("k"));
        QCOMPARE(endpoints.firestoreDocuments.toString(),
                 QStringLiteral(
                     "https://firestore.googleapis.com/v1/projects/proj-1/databases/(default)/documents"));
        QCOMPARE(endpoints.identityToolkit.toString(),
                 QStringLiteral("https://identitytoolkit.googleapis.com/v1"));
        QCOMPARE(endpoints.secureToken.toString(), QStringLiteral("https://securetoken.googleapis.com/v1"));
        QCOMPARE(endpoints.apiKey, QStringLiteral("k"));
        QCOMPARE(endpoints.projectId, QStringLiteral("proj-1"));
    }

    // Only the Firestore variable is set here. Firestore moves to plain http on that host and
    // port, while Identity Toolkit stays on its production https host.
    void emulatorVariablesRedirectEachService() {
        qputenv("FIRESTORE_EMULATOR_HOST", "127.0.0.1:8080");
        ServiceEndpoints endpoints = ServiceEndpoints::cloud(QStringLiteral("demo-x"), QStringLiteral("k"));
        QCOMPARE(endpoints.firestoreDocuments.toString(),
                 QStringLiteral("http://127.0.0.1:8080/v1/projects/demo-x/databases/(default)/documents"));
        QCOMPARE(endpoints.identityToolkit.toString(),
                 QStringLiteral("https://identitytoolkit.googleapis.com/v1"));

        // The variables are then swapped. The auth emulator takes each auth service's production
        // host name as a path segment under its own origin, and Firestore goes back to the
        // production host.
        qunsetenv("FIRESTORE_EMULATOR_HOST");
        qputenv("FIREBASE_AUTH_EMULATOR_HOST", "localhost:9099");
        endpoints = ServiceEndpoints::cloud(QStringLiteral("demo-x"), QStringLiteral("k"));
        QCOMPARE(endpoints.firestoreDocuments.host(), QStringLiteral("firestore.googleapis.com"));
        QCOMPARE(endpoints.identityToolkit.toString(),
                 QStringLiteral("http://localhost:9099/identitytoolkit.googleapis.com/v1"));
        QCOMPARE(endpoints.secureToken.toString(),
                 QStringLiteral("http://localhost:9099/securetoken.googleapis.com/v1"));
    }

    // A single origin gives the same layout as the emulators. The Firestore path sits directly at
    // the origin root, and the auth services are prefixed by their production host names.
    void singleOriginServesBoth() {
        const ServiceEndpoints endpoints =
            ServiceEndpoints::singleOrigin(QUrl(QStringLiteral("http://127.0.0.1:4321")),
                                           QStringLiteral("quillmere-local"), QStringLiteral("k"));
        QCOMPARE(endpoints.firestoreDocuments.toString(),
                 QStringLiteral(
                     "http://127.0.0.1:4321/v1/projects/quillmere-local/databases/(default)/documents"));
        QCOMPARE(endpoints.identityToolkit.toString(),
                 QStringLiteral("http://127.0.0.1:4321/identitytoolkit.googleapis.com/v1"));
        QCOMPARE(endpoints.secureToken.toString(),
                 QStringLiteral("http://127.0.0.1:4321/securetoken.googleapis.com/v1"));
    }
};

QTEST_GUILESS_MAIN(ServiceEndpointsTest)
#include "service_endpoints_test.moc"
