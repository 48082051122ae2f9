// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/** @brief What a folder is for. */
enum class FolderRole { inbox, sent, drafts, junk, trash, archive, flagged, all, important, other };

/** @brief True for the roles the folder menu lists first (inbox ... flagged). */
[[nodiscard]] bool isMainRole(FolderRole role);

/**
 * @brief A folder's name without the "[Gmail]/" prefix and then without "INBOX." or "INBOX/"
 * ("[Gmail]/INBOX/Faturas" becomes "Faturas").
 */
[[nodiscard]] QString shortFolderName(const QString &name);

/** @brief A mail folder of the open mailbox. */
struct Folder {
    /** The full name on the service; the key of every folder path. */
    QString name;
    FolderRole role = FolderRole::other;
    qint64 total = 0;
    qint64 unseen = 0;

    bool operator==(const Folder &) const = default;

    /** @brief The display name: a fixed text by role, the short name for `other`. */
    [[nodiscard]] QString label() const;
    [[nodiscard]] bool isMain() const { return isMainRole(role); }
};
