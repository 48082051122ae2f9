// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/** @brief One server-sent event: its name and its data text (possibly empty). */
struct ServerEvent {
    QString event;
    QString data;

    bool operator==(const ServerEvent &) const = default;
};
