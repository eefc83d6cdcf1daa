#pragma once

#include "platform/credential_store.h"
#include "platform/preferences_store.h"

#include <QSet>
#include <QSettings>
#include <QString>
#include <memory>

namespace quillmere {

// Preferences that outlive the process: plain entries in a settings file, secret entries (the remembered
// password) only in the credential store. When the credential store cannot be reached, a secret entry
// lives in memory for the rest of the run and a diagnostic says so; it is never written in clear.
class PersistentPreferencesStore final : public PreferencesStore {
public:
    // Reads the settings file and the secret entries into the in-process copy.
    static QCoro::Task<std::unique_ptr<PersistentPreferencesStore>>
    open(const QString& settingsFile, std::unique_ptr<CredentialStore> credentials, QSet<QString> secretKeys);

    std::optional<QString> get(const QString& key) const override;
    QCoro::Task<bool> set(QString key, QString value) override;

private:
    PersistentPreferencesStore(const QString& settingsFile, std::unique_ptr<CredentialStore> credentials,
                               QSet<QString> secretKeys);

    QSettings m_settings;
    std::unique_ptr<CredentialStore> m_credentials;
    QSet<QString> m_secretKeys;
    QHash<QString, QString> m_values;
};

} // namespace quillmere
