/*
 * Keeps preferences in a hash for the process only. set() overwrites any earlier value for the key
 * and always reports true, because there is no backing store that could fail.
 */
#include "platform/preferences_store.h"

namespace quillmere {

InMemoryPreferencesStore::InMemoryPreferencesStore(QHash<QString, QString> initialValues)
    : m_values(std::move(initialValues)) {}

std::optional<QString> InMemoryPreferencesStore::get(const QString& key) const {
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        return std::nullopt;
    return *found;
}

QCoro::Task<bool> InMemoryPreferencesStore::set(QString key, QString value) {
    m_values.insert(std::move(key), std::move(value));
    co_return true;
}

} // namespace quillmere
