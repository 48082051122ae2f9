// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

/** @brief Runs kestrim-server on a free loopback port for the length of a test. */
class LocalService
{
public:
    explicit LocalService(const QStringList &extraArguments = {});
    ~LocalService();

    [[nodiscard]] bool isReady() const { return m_url.isValid(); }
    [[nodiscard]] QUrl url() const { return m_url; }
    [[nodiscard]] QString demoEmail() const { return m_demoEmail; }
    [[nodiscard]] QString demoPassword() const { return m_demoPassword; }
    [[nodiscard]] QString log() const { return m_log; }

private:
    QProcess m_process;
    QUrl m_url;
    QString m_demoEmail;
    QString m_demoPassword;
    QString m_log;
};
