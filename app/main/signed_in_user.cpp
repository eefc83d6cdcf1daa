/*
 * After sign-in, reads the user's record and then the full user list, and writes each to the
 * singleton state store in that order.
 */
#include "main/signed_in_user.h"

#include "models/user_model.h"
#include "singleton/singleton.h"

namespace quillmere {

namespace {

// {"users": [each user's map form]}
nlohmann::ordered_json usersEntry(const std::vector<User>& users) {
    // An empty user vector still gives {"users": []}, never null.
    auto list = nlohmann::ordered_json::array();
    for (const auto& user : users)
        list.push_back(user.toJson());
    return {{"users", std::move(list)}};
}

} // namespace

QCoro::Task<void> storeSignedInUser(FirestoreClient& store, QString email) {
    const auto user = co_await getUserByEmail(store, email);
    // The user entry is written before the list is read, so a failing getAllUsers leaves `user`
    // set and `users` unchanged.
    co_await Singleton::setSingleton(QString::fromLatin1("user"), user.toJson());
    const auto users = co_await getAllUsers(store);
    co_await Singleton::setSingleton(QString::fromLatin1("users"), usersEntry(users));
}

} // namespace quillmere
