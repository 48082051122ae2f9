// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/network/json.h"
#include "features/mail/domain/repositories/mail_repository.h"

#include <QString>

#include <optional>

/**
 * @brief The last folder list and first inbox page of one mailbox, kept in a folder of this computer
 * that only its owner may read, so the next start can show them while the service answers.
 *
 * `owner` names whose they are (the service, the signed-in account and the mailbox): files are named
 * by its digest, so they say nothing of the address and another account's are never found. The
 * service's answers are kept as they came and read again with the same readers.
 */
class KeptInbox
{
public:
    KeptInbox(QString folder, QString owner);

    /** @brief Where the application keeps them. */
    [[nodiscard]] static QString defaultFolder();
    /**
     * @brief Drops everything kept, for every account (nobody is signed in any more); a KeptInbox made
     * before never writes again.
     */
    static void forgetAll(const QString &folder);

    void keepFolders(const Json &answer) const;
    void keepFirstPage(const std::optional<MailCategory> &category, const Json &answer) const;
    /** @brief Both halves, when both are kept and readable; `category` is the tab the inbox opens on. */
    [[nodiscard]] std::optional<KeptStart> read(const std::optional<MailCategory> &category) const;

private:
    [[nodiscard]] QString pathFor(const QString &part) const;
    void write(const QString &part, const Json &answer) const;
    [[nodiscard]] std::optional<Json> load(const QString &part) const;

    QString m_folder;
    QString m_owner;
    quint64 m_epoch;
};
