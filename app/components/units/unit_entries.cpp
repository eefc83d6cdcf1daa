/*
 * Reads three state-store entries and turns a read or parse failure into a default value plus a
 * warning.
 */
#include "components/units/unit_entries.h"

#include "helpers/log_categories.h"
#include "singleton/singleton.h"
#include "singleton/state_keys.h"

#include <exception>

namespace quillmere {

Curriculum chosenCurriculum() {
    try {
        return Curriculum::fromMap(Singleton::getSingleton(StateKey::choosenCurriculum));
    } catch (const std::exception& error) {
        qCWarning(logState) << "Chosen curriculum unreadable:" << error.what();
    }
    return Curriculum();
}

std::optional<Unit> unitOpenedForEditing() {
    try {
        const nlohmann::ordered_json entry = Singleton::getSingleton(StateKey::unit);
        // Checked before parsing, because an emptied entry is how add mode is signalled.
        if (!entry.empty())
            return Unit::fromMap(entry);
    } catch (const std::exception& error) {
        qCWarning(logState) << "Unit entry unreadable, opening the editor in add mode:" << error.what();
    }
    return std::nullopt;
}

std::optional<QString> signedInUserId() {
    try {
        const nlohmann::ordered_json user = Singleton::getSingleton(StateKey::user);
        const auto id = user.find("id");
        // A missing or non-string id gives nothing, without a warning.
        if (id != user.end() && id->is_string())
            return QString::fromStdString(id->get<std::string>());
    } catch (const StateStoreError& error) {
        qCWarning(logState) << "No signed-in user for the update stamp:" << error.what();
    }
    return std::nullopt;
}

} // namespace quillmere
