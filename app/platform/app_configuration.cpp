/*
 * Builds the application's configuration from values compiled into the build, each replaced by a
 * non-empty environment variable of the same name. It also adds extra TLS certificate authorities
 * for the whole process. An empty variable counts as unset, so a built value cannot be cleared
 * from the environment.
 */
#include "platform/app_configuration.h"

#include <QDir>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>

namespace quillmere {

namespace {

// For example, QUILLMERE_PROJECT_ID set to "" keeps the built value, and set to "demo" returns
// "demo".
QString valueOf(const QProcessEnvironment& environment, const QString& name, const char* built) {
    const auto overridden = environment.value(name);
    return overridden.isEmpty() ? QString::fromUtf8(built) : overridden;
}

QString defaultLocalStoreFile() {
    // The path depends on the application name set in Qt. Only the path is built here; neither the
    // directory nor the file is created.
    const QDir dataDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return dataDir.filePath(QStringLiteral("content.sqlite"));
}

} // namespace

AppConfiguration AppConfiguration::fromBuildAndEnvironment(const QProcessEnvironment& environment) {
    AppConfiguration configuration;
    configuration.apiKey = valueOf(environment, QStringLiteral("QUILLMERE_API_KEY"), QUILLMERE_API_KEY);
    configuration.projectId =
        valueOf(environment, QStringLiteral("QUILLMERE_PROJECT_ID"), QUILLMERE_PROJECT_ID);
    configuration.downloadUrlMacos =
        valueOf(environment, QStringLiteral("QUILLMERE_DOWNLOAD_URL_MACOS"), QUILLMERE_DOWNLOAD_URL_MACOS);
    configuration.downloadUrlOther =
        valueOf(environment, QStringLiteral("QUILLMERE_DOWNLOAD_URL_OTHER"), QUILLMERE_DOWNLOAD_URL_OTHER);
    configuration.contentServer =
        valueOf(environment, QStringLiteral("QUILLMERE_CONTENT_SERVER"), QUILLMERE_CONTENT_SERVER).trimmed();
    configuration.contentServerCaFile =
        valueOf(environment, QStringLiteral("QUILLMERE_CONTENT_SERVER_CA"), QUILLMERE_CONTENT_SERVER_CA);
    // There is no built default; this is empty unless the variable is set.
    configuration.localStoreFile = environment.value(QStringLiteral("QUILLMERE_LOCAL_STORE"));
    bool isNumber = false;
    const qint64 tokenLifetime =
        environment.value(QStringLiteral("QUILLMERE_LOCAL_TOKEN_LIFETIME")).toLongLong(&isNumber);
    // Non-numeric, zero or negative values keep the default of 3600 seconds.
    if (isNumber && tokenLifetime > 0)
        configuration.localTokenLifetime = std::chrono::seconds(tokenLifetime);
    // The local file defaults to the data directory only when neither a project nor a shared
    // server is named. With a project set and no QUILLMERE_LOCAL_STORE, it stays empty.
    if (configuration.localStoreFile.isEmpty() && configuration.projectId.isEmpty() &&
        configuration.contentServer.isEmpty())
        configuration.localStoreFile = defaultLocalStoreFile();
    return configuration;
}

bool trustCertificateAuthorities(const QString& pemFile) {
    // An unreadable or missing file gives an empty list, so the function returns false and the
    // default configuration is left untouched.
    const QList<QSslCertificate> authorities = QSslCertificate::fromPath(pemFile, QSsl::Pem);
    if (authorities.isEmpty())
        return false;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(authorities);
    // Only connections created with the default configuration after this call trust the added
    // authorities.
    QSslConfiguration::setDefaultConfiguration(tls);
    return true;
}

} // namespace quillmere
