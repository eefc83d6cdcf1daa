/*
 * Reads user records into the User struct and offers three store calls: list every user, find one
 * by exact e-mail, and rename one. Both readers go through readUser, so a stored record and a map
 * form are checked the same way. Unlike the other models, toJson already includes the id and is
 * never sent to the store here.
 */
#include "models/user_model.h"

#include "backend/service_error.h"
#include "models/record_fields.h"
#include "models/store_reads.h"

namespace quillmere {

using nlohmann::ordered_json;

namespace {

const QString usersCollection = QStringLiteral("Users");

User readUser(const RecordFields& fields) {
    User user;
    user.id = fields.recordId();
    user.name = fields.text(QStringLiteral("name"));
    user.email = fields.text(QStringLiteral("email"));
    return user;
}

} // namespace

User User::fromSnapshot(const StoredDocument& snapshot) {
    return readUser(*RecordFields::ofSnapshot(snapshot));
}

User User::fromMap(const ordered_json& map) {
    return readUser(*RecordFields::ofMapForm(usersCollection, map));
}

ordered_json User::toJson() const {
    // Because it includes "id", this is the map form itself. fromMap reads it back into an equal
    // User.
    return {{"id", jsonText(id)}, {"name", jsonText(name)}, {"email", jsonText(email)}};
}

QCoro::Task<std::vector<User>> getAllUsers(FirestoreClient& store) {
    co_return recordsFrom<User>(co_await store.listAllDocuments(usersCollection, listingPageSize));
}

QCoro::Task<User> getUserByEmail(FirestoreClient& store, const QString& email) {
    const CollectionQuery query{usersCollection, {{QStringLiteral("email"), email}}, std::nullopt};
    const auto matches = co_await store.runQuery(query);
    // When several users share the address, the first one the query returns is used. When none
    // match, the 404 error below is raised.
    if (matches.empty()) {
        throw StoreError(404, QStringLiteral("NOT_FOUND"),
                         QStringLiteral("No user record carries this e-mail address"));
    }
    co_return User::fromSnapshot(matches.front());
}

QCoro::Task<void> updateUserName(FirestoreClient& store, const QString& id, const QString& name) {
    // A plain JSON string holding only the new name, with no other field of the user.
    const nlohmann::ordered_json onlyName = {{"name", name.toStdString()}};
    co_await store.updateDocument(usersCollection, id, onlyName);
}

} // namespace quillmere
