#include "platform/persistent_preferences_store.h"

#include "helpers/log_categories.h"

namespace quillmere {

PersistentPreferencesStore::PersistentPreferencesStore(const QString& settingsFile,
                                                       std::unique_ptr<CredentialStore> credentials,
                                                       QSet<QString> secretKeys)
    : m_settings(settingsFile, QSettings::IniFormat)
    , m_credentials(std::move(credentials))
    , m_secretKeys(std::move(secretKeys)) {
    for (const auto& key : m_settings.allKeys()) {
        // A secret that an older build or a hand edit left in the settings file is dropped, not trusted.
        if (m_secretKeys.contains(key)) {
            m_settings.remove(key);
            continue;
        }
        m_values.insert(key, m_settings.value(key).toString());
    }
}

QCoro::Task<std::unique_ptr<PersistentPreferencesStore>>
PersistentPreferencesStore::open(const QString& settingsFile, std::unique_ptr<CredentialStore> credentials,
                                 QSet<QString> secretKeys) {
    std::unique_ptr<PersistentPreferencesStore> store(
        new PersistentPreferencesStore(settingsFile, std::move(credentials), std::move(secretKeys)));
    for (const auto& key : std::as_const(store->m_secretKeys)) {
        try {
            if (auto secret = co_await store->m_credentials->read(key))
                store->m_values.insert(key, *secret);
        } catch (const CredentialStoreError& error) {
            qCWarning(logState).noquote() << "The credential store cannot be read; the entry" << key
                                          << "starts empty for this run:" << error.what();
        }
    }
    co_return store;
}

std::optional<QString> PersistentPreferencesStore::get(const QString& key) const {
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        return std::nullopt;
    return *found;
}

QCoro::Task<bool> PersistentPreferencesStore::set(QString key, QString value) {
    m_values.insert(key, value);
    if (!m_secretKeys.contains(key)) {
        m_settings.setValue(key, value);
        m_settings.sync();
        co_return m_settings.status() == QSettings::NoError;
    }
    try {
        co_await m_credentials->write(key, value);
        co_return true;
    } catch (const CredentialStoreError& error) {
        qCWarning(logState).noquote() << "The credential store cannot be written; the entry" << key
                                      << "lives in memory for this run only:" << error.what();
        co_return false;
    }
}

} // namespace quillmere
