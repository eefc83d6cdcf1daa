#pragma once

#include "platform/credential_store.h"
#include "platform/preferences_store.h"

#include <QSet>
#include <QSettings>
#include <QString>
#include <memory>

namespace quillmere {

// Preferences that outlive the process: plain entries in a settings file, secret entries (the remembered
// password) only in the credential store. When the credential store cannot be reached or does not answer
// in time, it is left alone for the rest of the run: secret entries then live in memory and a diagnostic
// says so; they are never written in clear. The credential store is only asked to store what differs
// from what it holds, so clearing an entry it never had costs no keyring prompt.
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

    void giveUpOnCredentials(const QString& key, const CredentialStoreError& error);

    QSettings m_settings;
    std::unique_ptr<CredentialStore> m_credentials;
    QSet<QString> m_secretKeys;
    QHash<QString, QString> m_values;
    // What the credential store holds, as far as this run knows; a missing key means no entry.
    QHash<QString, QString> m_storedSecrets;
    bool m_credentialsUsable = true;
};

} // namespace quillmere
