// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/presentation/state/message_inline_images.h"

#include "core/network/failure.h"

#include <QPointer>
#include <QTimer>

#include <QCoroTask>

namespace {

// Finds the attachment that a content id in a message body refers to and hands its bytes to a
// callback. setMessage has to run before fetch, because both the lookup and the request use the
// folder, uid and attachments it stored. Ids are compared without outer blanks or angle brackets,
// so "<logo@x>" and "logo@x" match.
QString bare(QString id)
{
    id = id.trimmed();
    if (id.startsWith(QLatin1Char('<')) && id.endsWith(QLatin1Char('>')))
        id = id.mid(1, id.size() - 2).trimmed();
    return id;
}

QCoro::Task<> fetchPart(std::shared_ptr<MailRepository> repository, QString folder, qint64 uid, int index,
                        QPointer<QObject> context, HtmlInlineImages::Done done)
{
    // Stays empty when the request throws Failure, so done still gets an answer.
    QByteArray bytes;
    try {
        bytes = co_await repository->attachment(folder, uid, index);
    } catch (const Failure &) {
        // A part that cannot be fetched stays a blank box, like any image that fails.
    }
    // The context may be destroyed during the await; done is then not called.
    if (context)
        done(std::move(bytes));
}

} // namespace

MessageInlineImages::MessageInlineImages(std::shared_ptr<MailRepository> repository, QObject *parent)
    : HtmlInlineImages(parent)
    , m_repository(std::move(repository))
{
}

void MessageInlineImages::setMessage(QString folder, qint64 uid, QList<Attachment> attachments)
{
    m_folder = std::move(folder);
    m_uid = uid;
    m_attachments = std::move(attachments);
}

// The result points into the given list and is valid only while that list is unchanged.
const Attachment *MessageInlineImages::find(const QList<Attachment> &attachments, const QString &contentId)
{
    const QString wanted = bare(contentId);
    if (wanted.isEmpty())
        return nullptr;
    for (const Attachment &attachment : attachments) {
        if (!attachment.contentId.isEmpty() && bare(attachment.contentId).compare(wanted, Qt::CaseInsensitive) == 0)
            return &attachment;
    }
    // File names come second, so a matching Content-ID wins even over an earlier part with that
    // file name.
    for (const Attachment &attachment : attachments) {
        if (attachment.filename.compare(wanted, Qt::CaseInsensitive) == 0)
            return &attachment;
    }
    return nullptr;
}

void MessageInlineImages::fetch(const QString &contentId, QObject *context, Done done)
{
    const Attachment *part = find(m_attachments, contentId);
    if (!part) {
        // Always later, as a fetch would be.
        QTimer::singleShot(0, context, [done = std::move(done)] { done({}); });
        return;
    }
    fetchPart(m_repository, m_folder, m_uid, part->index, context, std::move(done));
}
