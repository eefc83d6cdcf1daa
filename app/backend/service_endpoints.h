#pragma once

#include <QString>
#include <QUrl>

namespace quillmere {

// Where the two services live. The same client code talks to the cloud, to the official emulators and to
// the local content server; only these addresses differ.
struct ServiceEndpoints {
    // .../v1/projects/{project}/databases/(default)/documents
    QUrl firestoreDocuments;
    // .../identitytoolkit.googleapis.com/v1  (accounts:{method} is appended)
    QUrl identityToolkit;
    // .../securetoken.googleapis.com/v1      (token is appended)
    QUrl secureToken;
    QString apiKey;
    QString projectId;

    // The production hosts, redirected to emulators where FIRESTORE_EMULATOR_HOST and
    // FIREBASE_AUTH_EMULATOR_HOST say so (host:port, no scheme), as the official SDKs do.
    static ServiceEndpoints cloud(const QString& projectId, const QString& apiKey);
    // Both services served by one emulator-style server at `origin` (scheme://host:port), as the local
    // content server does.
    static ServiceEndpoints singleOrigin(const QUrl& origin, const QString& projectId, const QString& apiKey);
};

} // namespace quillmere
