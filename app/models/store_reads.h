#pragma once

#include "backend/firestore_client.h"

#include <vector>

namespace quillmere {

// One-page listings read a page of this size and ignore any further page.
inline constexpr int listingPageSize = 1024;

// Builds the records of a read in the store's order; one record that cannot be read fails the whole read.
template <typename Record>
std::vector<Record> recordsFrom(const std::vector<StoredDocument>& snapshots) {
    std::vector<Record> records;
    records.reserve(snapshots.size());
    for (const StoredDocument& snapshot : snapshots) {
        records.push_back(Record::fromSnapshot(snapshot));
    }
    return records;
}

} // namespace quillmere
