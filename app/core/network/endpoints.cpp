// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/network/endpoints.h"

// Turns addresses, ids and folder names into request paths. The broader builders append to a base
// path from the header and the narrower ones to another builder's result, so attachment() goes
// through message() and messages(). Text is encoded once, where it enters the path; numbers go in
// as plain decimals.
QString encodePathSegment(const QString &segment)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = segment.toUtf8();
    QString out;
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        // Unsigned, because a plain char may be negative from 0x80 up and would then index hex out
        // of bounds. "é" is C3 A9 in UTF-8 and becomes %C3%A9.
        const auto b = static_cast<unsigned char>(c);
        const bool keep = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-'
            || b == '_' || b == '.' || b == '!' || b == '~' || b == '*' || b == '\'' || b == '(' || b == ')';
        if (keep) {
            out.append(QLatin1Char(c));
        } else {
            out.append(QLatin1Char('%'));
            out.append(QLatin1Char(hex[b >> 4]));
            out.append(QLatin1Char(hex[b & 0xF]));
        }
    }
    return out;
}

namespace endpoints {

QString mailbox(const QString &address)
{
    return mailboxes + QLatin1Char('/') + encodePathSegment(address);
}

QString space(const QString &id)
{
    return spaces + QLatin1Char('/') + encodePathSegment(id);
}

QString messages(const QString &folder)
{
    return folders + QLatin1Char('/') + encodePathSegment(folder) + QStringLiteral("/messages");
}

QString message(const QString &folder, qint64 uid)
{
    return messages(folder) + QLatin1Char('/') + QString::number(uid);
}

QString attachment(const QString &folder, qint64 uid, int index)
{
    return message(folder, uid) + QStringLiteral("/attachments/") + QString::number(index);
}

QString actions(const QString &folder)
{
    return messages(folder) + QStringLiteral("/actions");
}

} // namespace endpoints
