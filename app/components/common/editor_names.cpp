/*
 * Builds an id-to-name table from the state store's users entry, skipping any entry that is not an
 * object or lacks a string id or a string name. A StateStoreError is logged, and the directory is
 * returned with whatever it holds at that point.
 */
#include "components/common/editor_names.h"

#include "helpers/log_categories.h"
#include "singleton/singleton.h"
#include "singleton/state_keys.h"

namespace quillmere {

EditorNames EditorNames::fromStateStore() {
    EditorNames directory;
    try {
        const auto users = Singleton::getSingleton(StateKey::users);
        const auto list = users.find("users");
        // A missing or non-array users list yields an empty directory, so every lookup gives empty
        // text.
        if (list == users.end() || !list->is_array())
            return directory;
        // Every entry is visited in order, so with a repeated id the last one names the user.
        for (const auto& user : *list) {
            if (!user.is_object())
                continue;
            const auto id = user.find("id");
            const auto name = user.find("name");
            if (id != user.end() && id->is_string() && name != user.end() && name->is_string())
                directory.m_names.insert(QString::fromStdString(id->get<std::string>()),
                                         QString::fromStdString(name->get<std::string>()));
        }
    } catch (const StateStoreError& error) {
        qCWarning(logState) << "Users directory unreadable:" << error.what();
    }
    return directory;
}

QString EditorNames::nameOf(const std::optional<QString>& id) const {
    // An absent id, or one not in the table, gives the empty string, because QHash::value returns
    // a default-constructed value.
    return id ? m_names.value(*id) : QString();
}

} // namespace quillmere
