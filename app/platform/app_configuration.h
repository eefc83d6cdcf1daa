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
    // How long the ID tokens of the local content server last (QUILLMERE_LOCAL_TOKEN_LIFETIME, seconds):
    // short lifetimes let expired sessions be tried without waiting an hour.
    std::chrono::seconds localTokenLifetime{3600};
    // Explicit endpoints win over everything else (used by tests).
    std::optional<ServiceEndpoints> endpoints;

    bool usesLocalContentServer() const { return !endpoints && !localStoreFile.isEmpty(); }

    // With no cloud project named (or QUILLMERE_LOCAL_STORE set), the local content server is used, over
    // QUILLMERE_LOCAL_STORE or a database in the user's data directory.
    static AppConfiguration fromBuildAndEnvironment(const QProcessEnvironment& environment);
};

} // namespace quillmere
