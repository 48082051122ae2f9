// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/** @brief The message a draft answers or forwards. */
struct MessageRef {
    QString folder;
    qint64 uid = 0;

    bool operator==(const MessageRef &) const = default;
};
