// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/cubit.h"
#include "features/auth/domain/repositories/auth_repository.h"

#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

enum class AuthStatus { Restoring, SignedOut, Submitting, SignedIn };

/** @brief The top-level screens, in this order; derived from the sign-in status. */
enum class Screen { Restoring, Login, Mailbox };

struct AuthState {
    AuthStatus status = AuthStatus::SignedOut;
    std::optional<QString> email;
    std::optional<QString> message;

    [[nodiscard]] Screen screen() const;
    bool operator==(const AuthState &) const = default;
};

/** @brief Whether the top-level screen switch must build its screen anew for this change of state. */
[[nodiscard]] bool screenNeedsRebuild(const AuthState &previous, const AuthState &next);

/** @brief The application-wide sign-in state; decides the top-level screen. */
class AuthCubit : public Cubit<AuthState>
{
    Q_OBJECT
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(QString email READ email NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY stateChanged)
public:
    static inline const QString sessionEndedText = QStringLiteral("Sua sessão terminou. Entre de novo.");

    explicit AuthCubit(std::shared_ptr<AuthRepository> repository, QObject *parent = nullptr);

    QCoro::Task<> restore();
    QCoro::Task<> login(QString email, QString password);
    QCoro::Task<> logout();
    QCoro::Task<> sessionExpired();

    // For views: start the operation and let it run.
    Q_INVOKABLE void retryRestore() { restore(); }
    Q_INVOKABLE void submitLogin(const QString &email, const QString &password) { login(email, password); }
    Q_INVOKABLE void signOut() { logout(); }
    Q_INVOKABLE void endSession() { sessionExpired(); }

    [[nodiscard]] QString statusName() const;
    [[nodiscard]] QString email() const { return state().email.value_or(QString()); }
    [[nodiscard]] QString message() const { return state().message.value_or(QString()); }
    [[nodiscard]] bool submitting() const { return state().status == AuthStatus::Submitting; }

private:
    std::shared_ptr<AuthRepository> m_repository;
};
