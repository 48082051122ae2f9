// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/mail/domain/entities/address.h"

#include <QList>
#include <QString>
#include <QStringList>

/** Address lists written as text in test tables: "Name:email|email|..."; a piece without ":" has no name. */
inline QList<Address> addrs(const QString &text)
{
    QList<Address> out;
    for (const QString &piece : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        if (colon < 0)
            out.append({QString(), piece});
        else
            out.append({piece.left(colon), piece.mid(colon + 1)});
    }
    return out;
}

inline QString joined(const QList<Address> &list)
{
    QStringList out;
    for (const Address &a : list)
        out.append(a.name.isEmpty() ? a.email : a.name + QLatin1Char(':') + a.email);
    return out.join(QLatin1Char('|'));
}
