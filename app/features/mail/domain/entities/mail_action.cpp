// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/domain/entities/mail_action.h"

// Gives each mail action its place in the list, its id, its Portuguese texts and, for flag
// changes, its opposite. The functions share no state; the enum alone ties them together, so a new
// action needs an entry in the list and in the switches. The list also serves to turn an id back
// into an action, so an action absent from it cannot be found by id.
const QList<MailAction> &allMailActions()
{
    static const QList<MailAction> actions{MailAction::read,   MailAction::unread,  MailAction::flag,
                                           MailAction::unflag, MailAction::archive, MailAction::trash,
                                           MailAction::spam,   MailAction::move};
    return actions;
}

// Ids must stay distinct: the reverse look-up compares them in list order and takes the first
// match.
QString mailActionId(MailAction action)
{
    switch (action) {
    case MailAction::read:
        return QStringLiteral("read");
    case MailAction::unread:
        return QStringLiteral("unread");
    case MailAction::flag:
        return QStringLiteral("flag");
    case MailAction::unflag:
        return QStringLiteral("unflag");
    case MailAction::archive:
        return QStringLiteral("archive");
    case MailAction::trash:
        return QStringLiteral("trash");
    case MailAction::spam:
        return QStringLiteral("spam");
    case MailAction::move:
        return QStringLiteral("move");
    }
    return QString();
}

QString mailActionLabel(MailAction action)
{
    switch (action) {
    case MailAction::read:
        return QStringLiteral("Marcar como lida");
    case MailAction::unread:
        return QStringLiteral("Marcar como não lida");
    case MailAction::flag:
        return QStringLiteral("Dar estrela");
    case MailAction::unflag:
        return QStringLiteral("Tirar estrela");
    case MailAction::archive:
        return QStringLiteral("Arquivar");
    case MailAction::trash:
        return QStringLiteral("Excluir");
    case MailAction::spam:
        return QStringLiteral("Denunciar spam");
    case MailAction::move:
        return QStringLiteral("Mover para");
    }
    return QString();
}

QString mailActionDone(MailAction action, qint64 count)
{
    // Only exactly 1 is singular; zero takes the plural, as in "0 mensagens arquivadas".
    const bool one = count == 1;
    QString p = one ? QStringLiteral("Mensagem") : QString::number(count) + QStringLiteral(" mensagens");
    const QString s = one ? QString() : QStringLiteral("s");
    switch (action) {
    case MailAction::read:
        // Both the participle and the adjective agree in number, hence the ending twice: "Mensagem
        // marcada como lida", "3 mensagens marcadas como lidas".
        return p + QStringLiteral(" marcada") + s + QStringLiteral(" como lida") + s;
    case MailAction::unread:
        return p + QStringLiteral(" marcada") + s + QStringLiteral(" como não lida") + s;
    case MailAction::flag:
        // "com estrela" does not change with the number, so no ending is added.
        return p + QStringLiteral(" com estrela");
    case MailAction::unflag:
        return p + QStringLiteral(" sem estrela");
    case MailAction::archive:
        return p + QStringLiteral(" arquivada") + s;
    case MailAction::trash:
        return p + QStringLiteral(" excluída") + s;
    case MailAction::spam:
        return p + QStringLiteral(" movida") + s + QStringLiteral(" para o Spam");
    case MailAction::move:
        return p + QStringLiteral(" movida") + s;
    }
    return p;
}

std::optional<MailAction> flagInverse(MailAction action)
{
    switch (action) {
    case MailAction::read:
        return MailAction::unread;
    case MailAction::unread:
        return MailAction::read;
    case MailAction::flag:
        return MailAction::unflag;
    case MailAction::unflag:
        return MailAction::flag;
    // Archive, trash, spam and move end here: taking one back needs the folders and new uids that
    // MovedMessages carries, which an action value alone cannot tell. A new action also lands here
    // without a compiler warning.
    default:
        return std::nullopt;
    }
}
