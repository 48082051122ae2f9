// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The display formats for QML: `Format.formatShortDate(date)`, `Format.formatLongDate(date)`,
 * `Format.formatCount(n)`. A date is a JS Date (or a date-time from a holder); anything else, an invalid
 * date, null or undefined gives the empty text.
 */
class FormatFunctions : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Format)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString formatShortDate(const QVariant &date) const;
    Q_INVOKABLE QString formatLongDate(const QVariant &date) const;
    Q_INVOKABLE QString formatCount(double n) const;
};
