// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/auth/data/datasources/session_vault.h"
#include "features/auth/domain/repositories/auth_repository.h"

#include <QPointer>

#include <memory>

class EngineHttp;

class AuthRepositoryImpl final : public AuthRepository
{
public:
    /** @brief Installs the token-renewal callback into `http`. */
    AuthRepositoryImpl(EngineHttp *http, std::shared_ptr<SessionVault> vault);

    QCoro::Task<QString> login(QString email, QString password) override;
    QCoro::Task<std::optional<QString>> restore() override;
    QCoro::Task<> logout() override;
    QCoro::Task<> forget() override;

    /** @brief Renews the access token with the stored refresh token; the address, or none. */
    QCoro::Task<std::optional<QString>> refresh(bool throwOffline = false);

private:
    QPointer<EngineHttp> m_http;
    std::shared_ptr<SessionVault> m_vault;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

public:
    ~AuthRepositoryImpl() override { *m_alive = false; }
};
