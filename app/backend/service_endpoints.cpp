/*
 * Builds the three service addresses, the API key and the project id for one set-up. cloud starts
 * from the production hosts and swaps in an emulator origin wherever an environment variable names
 * one. singleOrigin places every service under one given origin. Both use the same documents path
 * and the same account service path prefixes.
 */
#include "backend/service_endpoints.h"

#include <QtGlobal>

namespace quillmere {

namespace {

// For the project "demo" this gives /v1/projects/demo/databases/(default)/documents.
QString documentsPath(const QString& projectId) {
    return QStringLiteral("/v1/projects/%1/databases/(default)/documents").arg(projectId);
}

// Any path that `origin` already had is replaced, not extended.
QUrl withPath(QUrl origin, const QString& path) {
    origin.setPath(path);
    return origin;
}

// An emulator variable holds host:port without a scheme; empty when unset.
QUrl emulatorOrigin(const char* variable) {
    const QString hostAndPort = qEnvironmentVariable(variable).trimmed();
    if (hostAndPort.isEmpty()) {
        return {};
    }
    return QUrl(QStringLiteral("http://") + hostAndPort);
}

} // namespace

ServiceEndpoints ServiceEndpoints::cloud(const QString& projectId, const QString& apiKey) {
    ServiceEndpoints endpoints;
    endpoints.apiKey = apiKey;
    endpoints.projectId = projectId;

    // Only the origin changes; the emulator receives the same documents path as the production
    // host.
    const QUrl firestoreEmulator = emulatorOrigin("FIRESTORE_EMULATOR_HOST");
    endpoints.firestoreDocuments =
        withPath(firestoreEmulator.isEmpty() ? QUrl(QStringLiteral("https://firestore.googleapis.com"))
                                             : firestoreEmulator,
                 documentsPath(projectId));

    // The emulator serves the production host names as path prefixes.
    const QUrl authEmulator = emulatorOrigin("FIREBASE_AUTH_EMULATOR_HOST");
    // Each service's redirection is decided separately, so either service can go to an emulator
    // while the other stays on its production host.
    if (authEmulator.isEmpty()) {
        endpoints.identityToolkit = QUrl(QStringLiteral("https://identitytoolkit.googleapis.com/v1"));
        endpoints.secureToken = QUrl(QStringLiteral("https://securetoken.googleapis.com/v1"));
    } else {
        endpoints.identityToolkit =
            withPath(authEmulator, QStringLiteral("/identitytoolkit.googleapis.com/v1"));
        endpoints.secureToken = withPath(authEmulator, QStringLiteral("/securetoken.googleapis.com/v1"));
    }
    return endpoints;
}

// Unlike cloud, this ignores the emulator variables.
ServiceEndpoints ServiceEndpoints::singleOrigin(const QUrl& origin, const QString& projectId,
                                                const QString& apiKey) {
    ServiceEndpoints endpoints;
    endpoints.apiKey = apiKey;
    endpoints.projectId = projectId;
    endpoints.firestoreDocuments = withPath(origin, documentsPath(projectId));
    endpoints.identityToolkit = withPath(origin, QStringLiteral("/identitytoolkit.googleapis.com/v1"));
    endpoints.secureToken = withPath(origin, QStringLiteral("/securetoken.googleapis.com/v1"));
    return endpoints;
}

} // namespace quillmere
