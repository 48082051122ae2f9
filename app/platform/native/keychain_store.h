// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform_services.h"

/** @brief SecureStore over the system keychain (Secret Service, Credential Manager, Keychain). */
class KeychainStore final : public SecureStore
{
public:
    explicit KeychainStore(QString service);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};
