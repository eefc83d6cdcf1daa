/*
 * Runs QtKeychain read and write jobs as coroutines with a time limit. Each method builds a job
 * for the service name and hands it to runJob, which starts it and waits for its finished signal.
 * The method then takes ownership through a deleteLater holder and turns the job's error into
 * nullopt or CredentialStoreError.
 */
#include "platform/credential_store.h"

#include <memory>
#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace quillmere {

namespace {

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// Starts a job and waits for it. A job we gave up on deletes itself whenever it does finish.
QCoro::Task<void> runJob(QKeychain::Job* job, std::chrono::milliseconds timeout) {
    // Without this the job would delete itself on finishing, before the caller could read error()
    // and textData().
    job->setAutoDelete(false);
    job->start();
    // qCoro with a timeout yields an empty result when the time runs out before finished fires.
    const auto finished = co_await qCoro(job, &QKeychain::Job::finished, timeout);
    if (!finished) {
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        throw CredentialStoreError("The credential store did not answer in time");
    }
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service, std::chrono::milliseconds timeout)
    : m_service(std::move(service))
    , m_timeout(timeout) {}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(const QString& key) {
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    co_await runJob(job, m_timeout);
    // The holder is made only after runJob returned normally; on a timeout runJob has thrown
    // already and the job's own connection frees it.
    const std::unique_ptr<QKeychain::ReadPasswordJob, DeleteLater> finished(job);
    // A missing entry is an ordinary answer here, not an error.
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw CredentialStoreError(job->errorString().toStdString());
    co_return job->textData();
}

QCoro::Task<void> KeychainCredentialStore::write(const QString& key, const QString& secret) {
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(secret);
    co_await runJob(job, m_timeout);
    const std::unique_ptr<QKeychain::WritePasswordJob, DeleteLater> finished(job);
    if (job->error() != QKeychain::NoError)
        throw CredentialStoreError(job->errorString().toStdString());
}

} // namespace quillmere
