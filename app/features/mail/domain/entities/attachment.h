// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/** @brief One attachment of a received message. */
struct Attachment {
    /** Its position, used in the attachment's path. */
    int index = 0;
    QString filename = QStringLiteral("anexo");
    /** MIME type, empty when unknown. */
    QString contentType;
    qint64 size = 0;
    /** An embedded part (an inline image) rather than an attached file. `inline` is a C++ keyword. */
    bool isInline = false;
    /** The name a body's `cid:` address gives this part; empty when it has none. */
    QString contentId;

    bool operator==(const Attachment &) const = default;

    /**
     * @brief Known image type, by content type or else by file extension: what the chip offers before
     * the bytes arrive. Whoever holds the bytes asks imageFormatOf instead.
     */
    [[nodiscard]] bool isImage() const;
    /** @brief "1023 B", "2 KB", "1.0 MB" (point as the decimal separator). */
    [[nodiscard]] QString sizeLabel() const;
};

/**
 * @brief "png", "jpeg", "gif", "webp" or "bmp" when the bytes start like one, whatever the name or
 * declared type say; none for anything else.
 */
[[nodiscard]] std::optional<QString> imageFormatOf(const QByteArray &bytes);
