// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

/**
 * @brief Links in a message body for QML (`MessageLinks.xxx`): which ones do something, and the new
 * message a mailto link asks for.
 */
class MessageLinksFunctions : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MessageLinks)
    QML_SINGLETON

public:
    using QObject::QObject;

    /** @brief "web" (http, https), "mailto", or "" for a link that does nothing. */
    Q_INVOKABLE QString kind(const QString &url) const;
    /** @brief The draft of a mailto link (a Draft in a QVariant, for the compose host). */
    Q_INVOKABLE QVariant mailtoDraft(const QString &url) const;
    /** @brief A draft's fields as a map {mode, to, cc, subject, text}, addresses as "Name <email>" texts. */
    Q_INVOKABLE QVariantMap describeDraft(const QVariant &draft) const;
};
