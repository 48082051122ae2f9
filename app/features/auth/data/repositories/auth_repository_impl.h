// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/auth/data/datasources/session_vault.h"
#include "features/auth/domain/repositories/auth_repository.h"

#include <QPointer>

#include <memory>

#include "core/network/engine_http.h"

class AuthRepositoryImpl final : public AuthRepository
{
public:
    /** @brief Installs the token-renewal callback into `http`. */
    AuthRepositoryImpl(EngineHttp *http, std::shared_ptr<SessionVault> vault);

    QCoro::Task<QString> login(QString email, QString password) override;
    QCoro::Task<std::optional<QString>> restore() override;
    QCoro::Task<> logout() override;
    QCoro::Task<> forget() override;

    /**
     * @brief Renews the access token with the stored refresh token; the address, or none when the
     * service refused it (the stored token is then forgotten). Any other failure keeps the token and
     * gives none, or is thrown with `throwOffline`.
     */
    QCoro::Task<std::optional<QString>> refresh(bool throwOffline = false);

private:
    struct RenewalAnswer {
        Renewal outcome = Renewal::unavailable;
        QString address;
        Failure failure;
    };
    /** @brief One renewal request; forgets the session when the service refuses it. */
    QCoro::Task<RenewalAnswer> renew();

    QPointer<EngineHttp> m_http;
    std::shared_ptr<SessionVault> m_vault;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

public:
    ~AuthRepositoryImpl() override { *m_alive = false; }
};
