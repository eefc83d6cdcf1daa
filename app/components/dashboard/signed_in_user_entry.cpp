/*
 * Reads the state-store entry under StateKey::user and converts it with User::fromMap. Any
 * std::exception thrown by either step is logged and becomes a default-constructed User.
 */
#include "components/dashboard/signed_in_user_entry.h"

#include "helpers/log_categories.h"
#include "singleton/singleton.h"
#include "singleton/state_keys.h"

#include <exception>

namespace quillmere {

User signedInUserEntry() {
    try {
        return User::fromMap(Singleton::getSingleton(StateKey::user));
    } catch (const std::exception& error) {
        qCWarning(logState) << "The signed-in user entry is unreadable:" << error.what();
        return {};
    }
}

} // namespace quillmere
