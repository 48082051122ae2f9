// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/** @brief What the link dialog proposes next: the provider and the space, and whether the user chose them. */
class LinkSuggestion
{
    Q_GADGET
    QML_VALUE_TYPE(linkSuggestion)
    Q_PROPERTY(QString provider MEMBER provider)
    Q_PROPERTY(bool providerTouched MEMBER providerTouched)
    Q_PROPERTY(QString space MEMBER space)
    Q_PROPERTY(bool spaceTouched MEMBER spaceTouched)

public:
    QString provider;
    bool providerTouched = false;
    QString space;
    bool spaceTouched = false;
};

/**
 * @brief The space and notice rules for QML (`Spaces.xxx`). A space and its notice settings are maps
 * shaped as AccountsCubit gives them (`accounts.spaces[i]`, `accounts.space.notify`).
 */
class SpacesFunctions : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Spaces)
    QML_SINGLETON

    /** The text under the provider choice of the link dialog when the service's own mailbox is chosen. */
    Q_PROPERTY(QString linkHint READ linkHint CONSTANT)
    /** Google's app-password page, opened from the Gmail help. */
    Q_PROPERTY(QString appPasswordsUrl READ appPasswordsUrl CONSTANT)
    /** The week from Sunday: [{day: 0, letter: "D", name: "domingo"}, ...]. */
    Q_PROPERTY(QVariantList weekDays READ weekDays CONSTANT)

public:
    using QObject::QObject;

    /** @brief "#RRGGBB" (an alpha byte in front is ignored) to an opaque colour; unreadable text gives the brand colour. */
    Q_INVOKABLE QColor colorFromHex(const QString &text) const;
    /** @brief The colour of a space map (its "color"); a text is taken as the colour text itself. */
    Q_INVOKABLE QColor spaceColor(const QVariant &space) const;
    /** @brief The icon name (for `Icon.name`) of a space icon key. */
    Q_INVOKABLE QString spaceIcon(const QString &key) const;

    /** @brief "Seg a sex", "Fins de semana", "dom, seg" ... for a list of day numbers. */
    Q_INVOKABLE QString daysText(const QVariant &days) const;
    /** @brief The one-line summary of a notify map. */
    Q_INVOKABLE QString notifySummary(const QVariant &notify) const;
    /** @brief Why a notify map cannot be saved, or "". */
    Q_INVOKABLE QString notifyInvalid(const QVariant &notify) const;
    /** @brief "08:00" for 480. */
    Q_INVOKABLE QString timeText(int minutes) const;

    /**
     * @brief The link dialog's provider and space after the address text changed. `spaces`: the account's
     * space maps (or ids) in order; `choice`: {provider, providerTouched, space, spaceTouched}, "" or null for
     * no space. Gives the same four as a linkSuggestion, with "" for no space.
     */
    Q_INVOKABLE LinkSuggestion suggestLink(const QString &email, const QVariant &spaces, const QVariant &choice) const;
    /** @brief The password to send for the provider (a Gmail app password without its blanks). */
    Q_INVOKABLE QString cleanAppPassword(const QString &password, const QString &provider) const;
    /** @brief "Informe o e-mail, a senha e o espaço." when a part is missing, else "". */
    Q_INVOKABLE QString linkMissingText(const QString &email, const QString &password, const QVariant &space) const;

    [[nodiscard]] QString linkHint() const;
    [[nodiscard]] QString appPasswordsUrl() const;
    [[nodiscard]] QVariantList weekDays() const;
};
