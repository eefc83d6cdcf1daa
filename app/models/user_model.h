#pragma once

#include "backend/firestore_client.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace quillmere {

// One provider account's record in "Users". This system only reads it and changes its name.
struct User {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> email;

    // Throws RecordFormatError when a field holds something other than a text.
    static User fromSnapshot(const StoredDocument& snapshot);
    // Reads back the map form below, as strictly as fromSnapshot.
    static User fromMap(const nlohmann::ordered_json& map);
    // The user's map form: "id", "name", "email", in this order (absent values as null).
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const User&, const User&) = default;
};

// Every user of "Users", in id order (all listing pages).
QCoro::Task<std::vector<User>> getAllUsers(FirestoreClient& store);
// The first user whose "email" equals `email` exactly (letter case included); throws StoreError
// (status "NOT_FOUND") when there is none.
QCoro::Task<User> getUserByEmail(FirestoreClient& store, const QString& email);
// Writes only the field "name"; a missing record is created with just that field.
QCoro::Task<void> updateUserName(FirestoreClient& store, const QString& id, const QString& name);

} // namespace quillmere
