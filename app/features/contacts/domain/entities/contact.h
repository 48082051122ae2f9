// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

/** @brief A contact the service keeps for the user. */
struct Contact {
    QString id;
    QString name;
    QStringList emails;
    QString company;

    bool operator==(const Contact &) const = default;
};
