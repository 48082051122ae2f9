// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/html/html_inline_images.h"
#include "features/mail/domain/entities/attachment.h"
#include "features/mail/domain/repositories/mail_repository.h"

#include <QList>

#include <memory>

/** @brief The inline parts of one shown message, fetched through the attachment request. */
class MessageInlineImages : public HtmlInlineImages
{
    Q_OBJECT

public:
    MessageInlineImages(std::shared_ptr<MailRepository> repository, QObject *parent = nullptr);

    /** @brief The message whose parts the body names. */
    void setMessage(QString folder, qint64 uid, QList<Attachment> attachments);

    void fetch(const QString &contentId, QObject *context, Done done) override;

    /** @brief The part a `cid:` name points at: its Content-ID, else (as some senders do) its file name. */
    [[nodiscard]] static const Attachment *find(const QList<Attachment> &attachments, const QString &contentId);

private:
    std::shared_ptr<MailRepository> m_repository;
    QString m_folder;
    qint64 m_uid = 0;
    QList<Attachment> m_attachments;
};
