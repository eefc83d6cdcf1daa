#pragma once

#include "backend/firestore_client.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace quillmere {

// The version record of "AppVersion": the application version providers are expected to run.
struct AppVersion {
    std::optional<QString> version;

    // Throws RecordFormatError when "version" holds something other than a text.
    static AppVersion fromSnapshot(const StoredDocument& snapshot);
};

// "version" of the first record listed; absent when that record has none. Throws StoreError (status
// "NOT_FOUND") when the collection is empty.
QCoro::Task<std::optional<QString>> getAppVersion(FirestoreClient& store);

} // namespace quillmere
