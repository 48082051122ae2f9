// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/** @brief The media type for a file name's extension (any case); "application/octet-stream" when unknown. */
[[nodiscard]] QString contentTypeFor(const QString &filename);
