// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/presentation/mail_rules_functions.h"

#include "features/mail/data/models/mail_models.h"
#include "features/mail/presentation/state/mail_rules.h"

#include <QJSValue>

#include <cmath>

namespace {

/** @brief JS values that reach a QVariant parameter as a QJSValue become plain maps and lists. */
QVariant plain(const QVariant &value)
{
    // A variant that holds no QJSValue comes back as it is, so applying this twice, as moveTargets
    // does through folderOf, is harmless.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

// Tests the exact type instead of convertibility, so null or a string is not mistaken for an empty
// map.
bool isMap(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<QVariantMap>();
}

/** @brief A folder map as MailboxCubit gives it; nothing (or an empty map) is no folder. */
std::optional<Folder> folderOf(const QVariant &value)
{
    const QVariant v = plain(value);
    if (!isMap(v))
        return std::nullopt;
    const QVariantMap map = v.toMap();
    // The name is the one required key; missing counts read as 0.
    if (!map.contains(QStringLiteral("name")))
        return std::nullopt;
    return Folder{map.value(QStringLiteral("name")).toString(),
                  MailModels::role(map.value(QStringLiteral("role")).toString()),
                  map.value(QStringLiteral("total")).toLongLong(), map.value(QStringLiteral("unseen")).toLongLong()};
}

// Searches by the ids of mailActionId, so there is no second table to keep in step. An unknown id
// gives none, which the callers turn into an empty or false result.
std::optional<MailAction> actionOf(const QString &id)
{
    for (MailAction a : allMailActions()) {
        if (mailActionId(a) == id)
            return a;
    }
    return std::nullopt;
}

// The folder affects only the tooltip and the confirm flag, so toggleActions can pass none.
QVariantMap actionMap(MailAction action, const std::optional<Folder> &folder)
{
    return {{QStringLiteral("id"), mailActionId(action)},
            {QStringLiteral("label"), mailActionLabel(action)},
            {QStringLiteral("icon"), mailActionIcon(action)},
            {QStringLiteral("tooltip"), mailActionTooltip(action, folder)},
            {QStringLiteral("confirm"), confirmsDelete(action, folder)}};
}

QColor colorOf(const QVariant &value)
{
    const QVariant v = plain(value);
    if (v.metaType() == QMetaType::fromType<QColor>())
        return v.value<QColor>();
    // Text that is not a colour gives an invalid QColor, not an error.
    return QColor::fromString(v.toString());
}

// JavaScript numbers arrive as doubles. The fraction is dropped towards zero (2.9 gives 2), and
// NaN or infinity becomes 0 because converting those to an integer is undefined.
qint64 whole(double n)
{
    return std::isfinite(n) ? qint64(std::trunc(n)) : 0;
}

} // namespace

QString MailRulesFunctions::tabIcon(const QString &name) const
{
    // The "::" is essential: inside the class the plain name finds this method, which would then
    // call itself without end. The other wrappers named like their free function need it too.
    return ::tabIcon(name);
}

QString MailRulesFunctions::categoryIcon(const QVariant &category) const
{
    // Anything but a map turns into an empty one here, so ::tabIcon then receives an empty name.
    return ::tabIcon(plain(category).toMap().value(QStringLiteral("icon")).toString());
}

QColor MailRulesFunctions::tabColor(const QVariant &tab, const QVariant &fallbackColor) const
{
    const QVariant v = plain(tab);
    // Accepts either a tab map, whose "color" is read, or the colour text itself. A missing colour
    // reaches ::tabColor as empty text, not as an empty optional.
    const QString text = isMap(v) ? v.toMap().value(QStringLiteral("color")).toString() : v.toString();
    return ::tabColor(std::optional<QString>(text)).value_or(colorOf(fallbackColor));
}

QVariantMap MailRulesFunctions::action(const QString &id, const QVariant &folder) const
{
    const std::optional<MailAction> a = actionOf(id);
    return a ? actionMap(*a, folderOf(folder)) : QVariantMap();
}

QVariantList MailRulesFunctions::removeActionsFor(const QVariant &folder) const
{
    // Parsed once and used twice: to choose the actions and to fill in each one's tooltip and
    // confirm flag.
    const std::optional<Folder> open = folderOf(folder);
    QVariantList out;
    for (MailAction a : ::removeActionsFor(open))
        out.append(actionMap(a, open));
    return out;
}

QVariantList MailRulesFunctions::toggleActions(bool anyUnread, bool anyUnflagged) const
{
    QVariantList out;
    for (MailAction a : toggleActionsFor(anyUnread, anyUnflagged))
        out.append(actionMap(a, std::nullopt));
    return out;
}

bool MailRulesFunctions::confirmsDelete(const QString &actionId, const QVariant &folder) const
{
    const std::optional<MailAction> a = actionOf(actionId);
    // The test on `a` must come first: an unknown id gives false without the empty optional being
    // dereferenced.
    return a && ::confirmsDelete(*a, folderOf(folder));
}

QVariantList MailRulesFunctions::moveTargets(const QVariant &folders, const QVariant &current) const
{
    // The open folder may come as a folder map or as a bare name. Null, undefined or a map without
    // a name leaves `open` empty, so isMoveTarget is told of no open folder.
    const QVariant c = plain(current);
    std::optional<QString> open;
    if (const std::optional<Folder> f = folderOf(c))
        open = f->name;
    else if (!isMap(c) && c.isValid() && !c.isNull())
        open = c.toString();
    QVariantList out;
    for (const QVariant &entry : plain(folders).toList()) {
        const std::optional<Folder> f = folderOf(entry);
        // Entries that are not folders are skipped. The caller's own map is returned, not one
        // rebuilt from Folder, so extra keys in it survive.
        if (f && isMoveTarget(*f, open))
            out.append(plain(entry));
    }
    return out;
}

QString MailRulesFunctions::doneText(const QString &actionId, double count, const QVariant &to) const
{
    const std::optional<MailAction> a = actionOf(actionId);
    if (!a)
        return QString();
    const QVariant target = plain(to);
    std::optional<QString> label;
    // The target may be a map, read by its "label", or plain text; null means no target. A map
    // lacking "label" yields an empty label, not none.
    if (isMap(target))
        label = target.toMap().value(QStringLiteral("label")).toString();
    else if (target.isValid() && !target.isNull())
        label = target.toString();
    return actionDoneText(*a, whole(count), label);
}

QString MailRulesFunctions::deleteForeverTitle(double count) const
{
    return ::deleteForeverTitle(whole(count));
}

QString MailRulesFunctions::pageRangeText(int viewPage, double rowsOnPage, double total, double loaded) const
{
    // The counts are doubles so that values beyond the int range get through; whole() brings each
    // to qint64.
    return ::pageRangeText(viewPage, whole(rowsOnPage), whole(total), whole(loaded));
}

QString MailRulesFunctions::resultsText(double total) const
{
    return ::resultsText(whole(total));
}

QString MailRulesFunctions::badgeText(double count) const
{
    return ::badgeText(whole(count));
}

QColor MailRulesFunctions::badgeTextColor(const QVariant &fill) const
{
    // Going through colorOf lets the fill be a QColor or a colour text.
    return ::badgeTextColor(colorOf(fill));
}

QString MailRulesFunctions::deleteForeverText() const
{
    return ::deleteForeverText();
}
