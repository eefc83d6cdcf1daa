#include "main/signed_in_user.h"

#include "models/user_model.h"
#include "singleton/singleton.h"

namespace quillmere {

QCoro::Task<void> storeSignedInUser(FirestoreClient& store, QString email) {
    const auto user = co_await getUserByEmail(store, email);
    co_await Singleton::setSingleton(QStringLiteral("user"), user.toJson());

    auto users = nlohmann::ordered_json::array();
    for (const auto& each : co_await getAllUsers(store))
        users.push_back(each.toJson());
    co_await Singleton::setSingleton(QStringLiteral("users"), {{"users", std::move(users)}});
}

} // namespace quillmere
