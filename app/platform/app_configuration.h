#pragma once

#include "backend/service_endpoints.h"

#include <QProcessEnvironment>
#include <QString>
#include <chrono>
#include <optional>

namespace quillmere {

// Deployment values compiled into the build, each overridable by the environment variable of the same name.
struct AppConfiguration {
    QString apiKey;
    QString projectId;
    QString downloadUrlMacos;
    QString downloadUrlOther;
    // Non-empty: run the local content server in-process over this SQLite file.
    QString localStoreFile;
    // Non-empty: a content server shared by several desktops (https://host:port), used instead of the
    // in-process one, with the CA file of its certificate when that is self-signed.
    QString contentServer;
    QString contentServerCaFile;
    // How long the ID tokens of the local content server last (QUILLMERE_LOCAL_TOKEN_LIFETIME, seconds):
    // short lifetimes let expired sessions be tried without waiting an hour.
    std::chrono::seconds localTokenLifetime{3600};
    // Explicit endpoints win over everything else (used by tests).
    std::optional<ServiceEndpoints> endpoints;

    bool usesLocalContentServer() const {
        return !endpoints && contentServer.isEmpty() && !localStoreFile.isEmpty();
    }

    // QUILLMERE_CONTENT_SERVER names a shared content server. Otherwise, with no cloud project named (or
    // QUILLMERE_LOCAL_STORE set), the local content server is used, over QUILLMERE_LOCAL_STORE or a database
    // in the user's data directory.
    static AppConfiguration fromBuildAndEnvironment(const QProcessEnvironment& environment);
};

// Adds the certificate authorities of a PEM file to those every TLS connection of the process trusts, for
// a shared content server with a self-signed certificate. Call it before the first request. False when the
// file holds no readable certificate.
bool trustCertificateAuthorities(const QString& pemFile);

} // namespace quillmere
