// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/domain/entities/folder.h"

// Turns a folder's role and service name into what the interface shows. The role fixes both the
// Portuguese label and the main-folder status; the name matters only for `other`, whose label
// comes from shortFolderName. Neither switch has a default, so a new role needs a case in both.
bool isMainRole(FolderRole role)
{
    switch (role) {
    case FolderRole::inbox:
    case FolderRole::sent:
    case FolderRole::drafts:
    case FolderRole::junk:
    case FolderRole::trash:
    case FolderRole::archive:
    case FolderRole::flagged:
        return true;
    case FolderRole::all:
    case FolderRole::important:
    case FolderRole::other:
        return false;
    }
    return false;
}

QString shortFolderName(const QString &name)
{
    QStringView rest(name);
    if (rest.startsWith(u"[Gmail]/"))
        rest = rest.mid(8);
    // Tested on what the first cut left, so both prefixes can go. The separator is required and
    // case matters: plain "INBOX" and "Inbox/a" stay whole.
    if (rest.startsWith(u"INBOX.") || rest.startsWith(u"INBOX/"))
        rest = rest.mid(6);
    return rest.toString();
}

QString Folder::label() const
{
    switch (role) {
    case FolderRole::inbox:
        return QStringLiteral("Entrada");
    case FolderRole::sent:
        return QStringLiteral("Enviados");
    case FolderRole::drafts:
        return QStringLiteral("Rascunhos");
    case FolderRole::junk:
        return QStringLiteral("Spam");
    case FolderRole::trash:
        return QStringLiteral("Lixeira");
    case FolderRole::archive:
        return QStringLiteral("Arquivo");
    case FolderRole::flagged:
        return QStringLiteral("Com estrela");
    case FolderRole::all:
        return QStringLiteral("Todos os e-mails");
    case FolderRole::important:
        return QStringLiteral("Importante");
    case FolderRole::other:
        break;
    }
    return shortFolderName(name);
}
