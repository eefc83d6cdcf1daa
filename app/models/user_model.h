#pragma once

#include "backend/firestore_client.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace quillmere {

// One provider account's record in "Users". This system only reads it and changes its name.
struct User {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> email;

    static User fromSnapshot(const StoredDocument& snapshot);
    // The user's map form: "id", "name", "email", in this order (absent values as null).
    nlohmann::ordered_json toJson() const;
};

QCoro::Task<std::vector<User>> getAllUsers(FirestoreClient& store);
// The first user whose "email" equals `email` exactly (letter case included); throws StoreError
// (status "NOT_FOUND") when there is none.
QCoro::Task<User> getUserByEmail(FirestoreClient& store, const QString& email);
QCoro::Task<void> updateUserName(FirestoreClient& store, const QString& id, const QString& name);

} // namespace quillmere
