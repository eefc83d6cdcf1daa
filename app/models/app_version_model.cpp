/*
 * Reads the expected application version from the first record listed in the AppVersion
 * collection.
 */
#include "models/app_version_model.h"

#include "backend/service_error.h"
#include "models/record_fields.h"
#include "models/store_reads.h"

namespace quillmere {

namespace {

const QString appVersionCollection = QStringLiteral("AppVersion");

} // namespace

AppVersion AppVersion::fromSnapshot(const StoredDocument& snapshot) {
    return AppVersion{RecordFields::ofSnapshot(snapshot)->text(QStringLiteral("version"))};
}

QCoro::Task<std::optional<QString>> getAppVersion(FirestoreClient& store) {
    // Only one listing page is fetched, since only its first record is used.
    const auto listed = co_await store.listDocuments(appVersionCollection, listingPageSize);
    // An empty collection is an error with status 404. A record without a version is not an error:
    // it gives an empty optional.
    if (listed.empty()) {
        throw StoreError(404, QStringLiteral("NOT_FOUND"),
                         QStringLiteral("The AppVersion collection is empty"));
    }
    co_return AppVersion::fromSnapshot(listed.front()).version;
}

} // namespace quillmere
