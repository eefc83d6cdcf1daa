/*
 * Reads state-store entries for the lesson screens, turning read failures into a logged warning
 * and an empty result instead of an exception.
 */
#include "components/lessons/lesson_entries.h"

#include "helpers/log_categories.h"
#include "singleton/singleton.h"

namespace quillmere {

// Returns nothing when the key is missing, the field is absent or holds a non-string value.
std::optional<QString> entryText(const QString& key, const char* field) {
    try {
        const auto entry = Singleton::getSingleton(key);
        const auto value = entry.find(field);
        if (value != entry.end() && value->is_string())
            return QString::fromStdString(value->get<std::string>());
    } catch (const StateStoreError& error) {
        qCWarning(logState) << "State entry unreadable:" << key << error.what();
    }
    return std::nullopt;
}

// A read failure counts as holding no record.
bool entryHoldsRecord(const QString& key) {
    try {
        return !Singleton::getSingleton(key).empty();
    } catch (const StateStoreError& error) {
        qCWarning(logState) << "State entry unreadable:" << key << error.what();
        return false;
    }
}

} // namespace quillmere
