// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

/** @brief A file the user added to a draft, held whole in memory. */
struct OutgoingAttachment {
    /** Without its folder. */
    QString filename;
    QString contentType;
    QByteArray bytes;

    /** Compares the byte count, not the content: cheap, and enough to tell drafts apart. */
    bool operator==(const OutgoingAttachment &other) const
    {
        return filename == other.filename && contentType == other.contentType && bytes.size() == other.bytes.size();
    }
};
