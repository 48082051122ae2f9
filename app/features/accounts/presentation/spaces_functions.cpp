// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/accounts/presentation/spaces_functions.h"

#include "features/accounts/presentation/state/link_mailbox_rules.h"
#include "features/accounts/presentation/state/notify_settings_map.h"
#include "features/accounts/presentation/state/notify_texts.h"
#include "features/accounts/presentation/state/space_style.h"

#include <QJSValue>
#include <QStringList>

namespace {

/** @brief JS values that reach a QVariant parameter as a QJSValue become plain maps and lists. */
QVariant plain(const QVariant &value)
{
    // toVariant turns a JS object into a QVariantMap and an array into a QVariantList. Without
    // this step the map checks in spaceId and spaceColor would not recognise an object that
    // arrives as a QJSValue.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

// Takes a space map or a bare id: {id: "a"} and "a" both give "a". Null, "" and a map without "id"
// give none.
std::optional<QString> spaceId(const QVariant &value)
{
    const QVariant v = plain(value);
    const QString id = v.metaType() == QMetaType::fromType<QVariantMap>()
        ? v.toMap().value(QStringLiteral("id")).toString()
        : v.toString();
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

} // namespace

QColor SpacesFunctions::colorFromHex(const QString &text) const
{
    // The leading :: picks the free function; the bare name would find this member and call itself
    // without end.
    return ::colorFromHex(text);
}

QColor SpacesFunctions::spaceColor(const QVariant &space) const
{
    const QVariant v = plain(space);
    // The default colour stands in only when the "color" key is absent; a present but empty value
    // still goes to the parser.
    if (v.metaType() == QMetaType::fromType<QVariantMap>())
        return ::colorFromHex(v.toMap().value(QStringLiteral("color"), Space::defaultColor).toString());
    return ::colorFromHex(v.toString());
}

QString SpacesFunctions::spaceIcon(const QString &key) const
{
    return ::spaceIcon(key);
}

QString SpacesFunctions::daysText(const QVariant &days) const
{
    // The set sorts the days and drops repeats, so [5, 1, 1] becomes {1, 5}.
    std::set<int> set;
    for (const QVariant &d : plain(days).toList())
        set.insert(d.toInt());
    return ::daysText(set);
}

QString SpacesFunctions::notifySummary(const QVariant &notify) const
{
    // Null or an empty map reads as the default settings, so the summary then describes those.
    return ::notifySummary(notifySettingsFromMap(plain(notify).toMap()));
}

QString SpacesFunctions::notifyInvalid(const QVariant &notify) const
{
    return notifyInvalidText(notifySettingsFromMap(plain(notify).toMap()));
}

QString SpacesFunctions::timeText(int minutes) const
{
    return notifyTimeText(minutes);
}

LinkSuggestion SpacesFunctions::suggestLink(const QString &email, const QVariant &spaces, const QVariant &choice) const
{
    QStringList ids;
    // An entry without an id stays in the list as "", because the rule picks the first or second
    // space by position and skipping it would shift the others.
    for (const QVariant &s : plain(spaces).toList())
        ids.append(spaceId(s).value_or(QString()));
    const QVariantMap current = plain(choice).toMap();
    // Missing keys read as an empty provider and false flags, so an empty choice counts as
    // untouched by the user.
    const LinkChoice next = ::suggestLink(email,
                                          LinkChoice{current.value(QStringLiteral("provider")).toString(),
                                                     current.value(QStringLiteral("providerTouched")).toBool(),
                                                     spaceId(current.value(QStringLiteral("space"))),
                                                     current.value(QStringLiteral("spaceTouched")).toBool()},
                                          ids);
    // QML gets "" where the rule has no space; spaceId makes the opposite conversion on the way
    // in.
    return {next.provider, next.providerTouched, next.space.value_or(QString()), next.spaceTouched};
}

QString SpacesFunctions::cleanAppPassword(const QString &password, const QString &provider) const
{
    return ::cleanAppPassword(password, provider);
}

QString SpacesFunctions::linkMissingText(const QString &email, const QString &password, const QVariant &space) const
{
    return ::linkMissingText(email, password, spaceId(space));
}

QString SpacesFunctions::linkHint() const
{
    return QStringLiteral("Uma caixa do Kestrim Mail, como voce@") + kServiceMailDomain
        + QStringLiteral(" ou voce@suaempresa.com.br.");
}

QString SpacesFunctions::appPasswordsUrl() const
{
    return kGoogleAppPasswordsUrl;
}

QVariantList SpacesFunctions::weekDays() const
{
    QVariantList out;
    // Numbers run from 0 for Sunday, as in NotifySettings::days, so "day" can go straight into a
    // schedule. Letters repeat ("S" stands for 1, 5 and 6), so only "day" or "name" tells the
    // entries apart.
    for (int d = 0; d < 7; ++d)
        out.append(QVariantMap{{QStringLiteral("day"), d},
                               {QStringLiteral("letter"), weekDayLetter(d)},
                               {QStringLiteral("name"), weekDayName(d)}});
    return out;
}
