/*
 * Builds the command a user runs to add the first provider to an empty local content store, or
 * nothing when no local store is in use or it already has a provider.
 */
#include "main/first_provider_hint.h"

#include <QCoreApplication>
#include <QDir>
#include <quillmere/content_server.h>

namespace quillmere {

QString firstProviderHint(const AppContext& app) {
    // A remote content server gives no hint, since its accounts cannot be added from here.
    if (!app.localServer || app.localServer->providerCount() > 0)
        return {};
    // The tool is installed beside the app.
    const QString tool =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quillmere_content_server"));
    return QStringLiteral("This local content store has no provider account yet. Create one in a terminal, "
                          "then sign in with it:\n%1 add-provider --data \"%2\" --email EMAIL --name NAME")
        .arg(QDir::toNativeSeparators(tool), QDir::toNativeSeparators(app.localStoreFile));
}

} // namespace quillmere
