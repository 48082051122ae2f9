// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

/**
 * @brief The parts a message carries for its own body (`cid:` images). They are the message's, not
 * remote content, so the body shows them while remote images are blocked.
 */
class HtmlInlineImages : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /** @brief Empty bytes when the part is unknown or could not be fetched. */
    using Done = std::function<void(QByteArray)>;

    /** @brief Fetches the part named by a `cid:` address (without the scheme); `done` runs later,
     * and only while `context` exists. */
    virtual void fetch(const QString &contentId, QObject *context, Done done) = 0;
};
