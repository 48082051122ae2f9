// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/accounts/domain/entities/kestrim_account.h"

#include <QColor>
#include <QString>

/** @brief The brand colour, drawn for a space whose colour text cannot be read. */
inline const QColor kBrandColor = QColor(0xE0, 0xA5, 0x26);

/**
 * @brief An opaque colour from "#RRGGBB": the first "#" is dropped and the rest read as a hexadecimal
 * number whose low 24 bits give red, green and blue (so an alpha byte in front is ignored). Text that
 * is not a hexadecimal number gives the brand colour.
 */
[[nodiscard]] QColor colorFromHex(const QString &text);

/** @brief The colour every view draws the space in. */
[[nodiscard]] QColor spaceColor(const Space &space);

/** @brief The kit's icon name for a space icon key; unknown keys (the default "folder" too) draw a folder. */
[[nodiscard]] QString spaceIcon(const QString &key);
