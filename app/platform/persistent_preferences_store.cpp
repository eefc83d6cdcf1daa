#include "platform/persistent_preferences_store.h"

#include "helpers/log_categories.h"

namespace quillmere {

namespace {

// A plain settings key that only says "the credential store holds an entry for this key", so that a start
// without a remembered sign-in never has to wake the credential store (and its libraries) at all.
QString storedMarker(const QString& key) {
    return QStringLiteral("credentialStore/") + key;
}

bool isMarker(const QString& settingsKey) {
    return settingsKey.startsWith(QLatin1String("credentialStore/"));
}

} // namespace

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
        if (!isMarker(key))
            m_values.insert(key, m_settings.value(key).toString());
    }
}

QCoro::Task<std::unique_ptr<PersistentPreferencesStore>>
PersistentPreferencesStore::open(const QString& settingsFile, std::unique_ptr<CredentialStore> credentials,
                                 QSet<QString> secretKeys) {
    std::unique_ptr<PersistentPreferencesStore> store(
        new PersistentPreferencesStore(settingsFile, std::move(credentials), std::move(secretKeys)));
    for (const auto& key : std::as_const(store->m_secretKeys)) {
        if (!store->m_credentialsUsable)
            break;
        if (!store->m_settings.value(storedMarker(key)).toBool())
            continue;
        try {
            if (auto secret = co_await store->m_credentials->read(key)) {
                store->m_values.insert(key, *secret);
                store->m_storedSecrets.insert(key, *secret);
            }
        } catch (const CredentialStoreError& error) {
            store->giveUpOnCredentials(key, error);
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
        // Every start rewrites the same defaults: only a real change costs a write of the file.
        if (m_settings.value(key).toString() == value && m_settings.contains(key))
            co_return true;
        m_settings.setValue(key, value);
        m_settings.sync();
        co_return m_settings.status() == QSettings::NoError;
    }
    if (!m_credentialsUsable)
        co_return false;
    const auto stored = m_storedSecrets.constFind(key);
    const bool unchanged =
        stored == m_storedSecrets.constEnd() ? value == QLatin1String("{}") : *stored == value;
    if (unchanged)
        co_return true;
    try {
        co_await m_credentials->write(key, value);
        m_storedSecrets.insert(key, value);
        if (value == QLatin1String("{}"))
            m_settings.remove(storedMarker(key));
        else
            m_settings.setValue(storedMarker(key), true);
        m_settings.sync();
        co_return true;
    } catch (const CredentialStoreError& error) {
        giveUpOnCredentials(key, error);
        co_return false;
    }
}

void PersistentPreferencesStore::giveUpOnCredentials(const QString& key, const CredentialStoreError& error) {
    m_credentialsUsable = false;
    qCWarning(logState).noquote() << "The credential store cannot be used (" << error.what() << "); the entry"
                                  << key << "and every other secret entry live in memory for this run only";
}

} // namespace quillmere
