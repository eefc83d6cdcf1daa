#pragma once

#include <QString>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace quillmere {

class CredentialStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The operating system's secure credential store. Each call may wait on an unlock prompt or fail at once
// when no store is reachable; it throws CredentialStoreError then.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // nullopt when the store has no such entry.
    virtual QCoro::Task<std::optional<QString>> read(const QString& key) = 0;
    virtual QCoro::Task<void> write(const QString& key, const QString& secret) = 0;
};

// The desktop keyring through QtKeychain. A call that does not finish within `timeout` is given up
// (CredentialStoreError), so no step of the application waits on a locked keyring for long.
class KeychainCredentialStore final : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString service,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(3));

    QCoro::Task<std::optional<QString>> read(const QString& key) override;
    QCoro::Task<void> write(const QString& key, const QString& secret) override;

private:
    QString m_service;
    std::chrono::milliseconds m_timeout;
};

} // namespace quillmere
