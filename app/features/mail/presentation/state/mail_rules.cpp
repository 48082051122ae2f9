// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/presentation/state/mail_rules.h"

#include "core/format/display_format.h"
#include "features/mail/presentation/state/mailbox_state.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Turns mail data into what the mail screens show: icon names, tab colours, the actions a folder
// offers, and the Portuguese texts around them. Each result depends on the arguments and fixed
// constants alone, so there is no shared state and no order of calls to keep. The overloads that
// take a category or a list of messages reduce it to plain values and hand these to the simpler
// overload. Folder rules rest on one role check, in which an absent folder has no role at all.
bool isHexDigits(QStringView text)
{
    // ASCII only: QChar::isDigit also takes the digits of other scripts, which the number reader refuses.
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        // Lowering the case first lets 'A' to 'F' pass the same range test as 'a' to 'f'.
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
    });
}

bool hasRole(const std::optional<Folder> &folder, FolderRole role)
{
    // An absent folder answers false for every role, so a caller that negates the check treats it
    // as an ordinary folder.
    return folder && folder->role == role;
}

} // namespace

QString tabIcon(const QString &name)
{
    // Built on the first call and kept, so later calls only look a name up.
    static const QHash<QString, QString> icons{
        {QStringLiteral("inbox"), QStringLiteral("outlined/inbox")},
        {QStringLiteral("local_offer"), QStringLiteral("outlined/local_offer")},
        {QStringLiteral("people"), QStringLiteral("people_outline")},
        {QStringLiteral("info"), QStringLiteral("outlined/info")},
        {QStringLiteral("label"), QStringLiteral("outlined/label")},
        {QStringLiteral("store"), QStringLiteral("outlined/storefront")},
        {QStringLiteral("work"), QStringLiteral("work_outline")},
        {QStringLiteral("star"), QStringLiteral("star_outline")},
        {QStringLiteral("favorite"), QStringLiteral("favorite_border")},
        {QStringLiteral("receipt"), QStringLiteral("outlined/receipt_long")},
        {QStringLiteral("payments"), QStringLiteral("outlined/payments")},
        {QStringLiteral("school"), QStringLiteral("outlined/school")},
        {QStringLiteral("flight"), QStringLiteral("outlined/flight")},
        {QStringLiteral("home"), QStringLiteral("outlined/home")},
        {QStringLiteral("shopping"), QStringLiteral("outlined/shopping_bag")},
        {QStringLiteral("health"), QStringLiteral("outlined/health_and_safety")},
        {QStringLiteral("newspaper"), QStringLiteral("outlined/newspaper")},
        {QStringLiteral("family"), QStringLiteral("outlined/family_restroom")},
    };
    return icons.value(name, QStringLiteral("outlined/label"));
}

QString categoryIcon(const MailCategory &category)
{
    return tabIcon(category.icon);
}

std::optional<QColor> tabColor(const std::optional<QString> &color)
{
    // Seven characters leave exactly six digits, which also bounds the number read below to 24
    // bits.
    if (!color || color->size() != 7)
        return std::nullopt;
    const QStringView digits = QStringView(*color).mid(1);
    if (!isHexDigits(digits))
        return std::nullopt;
    // The conversion needs no success flag, since the digits were checked above. "#1A73E8" reads
    // as 0x1A73E8, and the shifts take out 0x1A, 0x73 and 0xE8: red 26, green 115, blue 232.
    const uint value = digits.toUInt(nullptr, 16);
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

std::optional<QColor> tabColor(const MailCategory &category)
{
    return tabColor(category.color);
}

QString mailActionIcon(MailAction action)
{
    // There is no default branch, so a compiler that checks enum switches can point out a new
    // action without an icon. The empty text below is left for values outside the enum.
    switch (action) {
    case MailAction::read:
        return QStringLiteral("outlined/drafts");
    case MailAction::unread:
        return QStringLiteral("outlined/mark_email_unread");
    case MailAction::flag:
        return QStringLiteral("star_outline");
    case MailAction::unflag:
        return QStringLiteral("star");
    case MailAction::archive:
        return QStringLiteral("outlined/archive");
    case MailAction::trash:
        return QStringLiteral("delete_outline");
    case MailAction::spam:
        return QStringLiteral("report_gmailerrorred");
    case MailAction::move:
        return QStringLiteral("outlined/drive_file_move");
    }
    return QString();
}

QList<MailAction> removeActionsFor(const std::optional<Folder> &folder)
{
    // The junk folder gives archive and trash, the archive gives trash and spam, and an absent
    // folder gives all three.
    QList<MailAction> actions;
    if (!hasRole(folder, FolderRole::archive) && !hasRole(folder, FolderRole::all))
        actions.append(MailAction::archive);
    actions.append(MailAction::trash);
    if (!hasRole(folder, FolderRole::junk))
        actions.append(MailAction::spam);
    return actions;
}

bool confirmsDelete(MailAction action, const std::optional<Folder> &folder)
{
    return action == MailAction::trash && hasRole(folder, FolderRole::trash);
}

QString mailActionTooltip(MailAction action, const std::optional<Folder> &folder)
{
    return confirmsDelete(action, folder) ? QStringLiteral("Excluir para sempre") : mailActionLabel(action);
}

QList<MailAction> toggleActionsFor(const QList<MessageSummary> &checked)
{
    // One message is enough to decide: with one unread and one read message, both starred, the
    // buttons are read and unflag. An empty list has no unread and no unstarred message, so it
    // gives unread and unflag.
    const bool anyUnread = std::any_of(checked.cbegin(), checked.cend(),
                                       [](const MessageSummary &m) { return !m.seen; });
    const bool anyUnflagged = std::any_of(checked.cbegin(), checked.cend(),
                                          [](const MessageSummary &m) { return !m.flagged; });
    return toggleActionsFor(anyUnread, anyUnflagged);
}

QList<MailAction> toggleActionsFor(bool anyUnread, bool anyUnflagged)
{
    return {anyUnread ? MailAction::read : MailAction::unread, anyUnflagged ? MailAction::flag : MailAction::unflag};
}

bool isMoveTarget(const Folder &folder, const std::optional<QString> &openFolder)
{
    // Compared by name, because several folders may share a role such as `other`.
    if (openFolder && folder.name == *openFolder)
        return false;
    switch (folder.role) {
    case FolderRole::all:
    case FolderRole::important:
    case FolderRole::flagged:
    case FolderRole::drafts:
    case FolderRole::sent:
        return false;
    // The inbox, archive, junk, trash and plain folders end up here, and so would a role added
    // later.
    default:
        return true;
    }
}

QList<Folder> moveTargets(const QList<Folder> &folders, const std::optional<QString> &openFolder)
{
    QList<Folder> out;
    for (const Folder &f : folders) {
        if (isMoveTarget(f, openFolder))
            out.append(f);
    }
    return out;
}

QString actionDoneText(MailAction action, qint64 count, const std::optional<QString> &targetLabel)
{
    QString text = mailActionDone(action, count);
    // A label passed with another action is ignored.
    if (action == MailAction::move && targetLabel)
        text += QStringLiteral(" para ") + *targetLabel;
    return text;
}

QString deleteForeverTitle(qint64 count)
{
    if (count == 1)
        return QStringLiteral("Excluir para sempre?");
    return QStringLiteral("Excluir ") + QString::number(count) + QStringLiteral(" mensagens para sempre?");
}

QString deleteForeverText()
{
    return QStringLiteral("Na Lixeira, excluir apaga de vez. Não dá para desfazer.");
}

QString pageRangeText(int viewPage, qint64 rowsOnPage, qint64 total, qint64 loaded)
{
    // Widened before multiplying, so a high page number does not overflow an int. Page 2 with 50
    // rows has 50 rows before it and shows "51–100".
    const qint64 before = qint64(viewPage - 1) * kMailPageSize;
    return QString::number(before + 1) + QStringLiteral("–") + QString::number(before + rowsOnPage)
        + QStringLiteral(" de ") + formatCount(std::max(total, loaded));
}

QString resultsText(qint64 total)
{
    return formatCount(total) + QStringLiteral(" resultados");
}

QString badgeText(qint64 count)
{
    return count >= 1000 ? QStringLiteral("999+") : QString::number(count);
}

bool isLightColor(const QColor &fill)
{
    // Relative luminance of the sRGB colour, compared as (L + 0.05)² against a threshold of 0.15.
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    // White has luminance 1 and gives 1.05² = 1.1025, so it is light. Pure green gives about 0.59
    // and is light too, while pure red (about 0.07) and pure blue (about 0.015) stay dark.
    const QColor rgb = fill.toRgb();
    const double luminance = 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
    return (luminance + 0.05) * (luminance + 0.05) > 0.15;
}

QColor badgeTextColor(const QColor &fill)
{
    return isLightColor(fill) ? QColor(Qt::black) : QColor(Qt::white);
}
