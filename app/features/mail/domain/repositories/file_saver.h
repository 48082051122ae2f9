// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <QCoroTask>

/** @brief Writes attachment bytes to a new file in the user's downloads folder. */
class FileSaver
{
public:
    virtual ~FileSaver() = default;

    /** @brief Gives the full path written; never replaces an existing file. Throws Failure. */
    virtual QCoro::Task<QString> save(QString filename, QByteArray bytes) = 0;
};
