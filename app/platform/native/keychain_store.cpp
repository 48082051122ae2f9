// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/native/keychain_store.h"

#include <QCoroSignal>

#include <qt6keychain/keychain.h>

#include <stdexcept>

namespace {

// Reads, writes and deletes secrets through QtKeychain jobs, each awaited as a coroutine. The
// three methods set up a job and pass it to this helper, which starts it and resumes once it has
// finished. They then read the outcome from the job, and failures become exceptions.
template<class JobT>
QCoro::Task<> run(JobT *job)
{
    // Secrets never go to a plain-text file, whatever the platform offers.
    job->setInsecureFallback(false);
    // The caller's `unique_ptr` owns the job and still reads its error and text after it finishes;
    // self-deletion would free it twice.
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
}

} // namespace

KeychainStore::KeychainStore(QString service)
    : m_service(std::move(service))
{
}

QCoro::Task<std::optional<QString>> KeychainStore::read(QString key)
{
    std::unique_ptr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(m_service));
    job->setKey(key);
    co_await run(job.get());
    // A missing entry is an ordinary answer, unlike a keychain that fails.
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw std::runtime_error(job->errorString().toStdString());
    co_return job->textData();
}

QCoro::Task<> KeychainStore::write(QString key, QString value)
{
    std::unique_ptr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(m_service));
    job->setKey(key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        throw std::runtime_error(job->errorString().toStdString());
}

QCoro::Task<> KeychainStore::remove(QString key)
{
    std::unique_ptr<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(m_service));
    job->setKey(key);
    co_await run(job.get());
    // Removing an entry that does not exist counts as done, so repeating a removal does not throw.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw std::runtime_error(job->errorString().toStdString());
}
