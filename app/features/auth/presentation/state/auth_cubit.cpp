// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/auth/presentation/state/auth_cubit.h"

#include "core/network/failure.h"

// Holds the sign-in state and moves it along as repository calls finish. Each operation emits a
// complete new AuthState, so an old email or message does not linger, and checks its AliveGuard
// after the await because the cubit may have been destroyed meanwhile. screen() reduces the status
// to a top-level screen, and screenNeedsRebuild() compares two states to decide whether that
// screen is built anew.
Screen AuthState::screen() const
{
    switch (status) {
    case AuthStatus::Restoring:
        return Screen::Restoring;
    case AuthStatus::SignedOut:
    case AuthStatus::Submitting:
        return Screen::Login;
    case AuthStatus::SignedIn:
        return Screen::Mailbox;
    }
    return Screen::Login;
}

bool screenNeedsRebuild(const AuthState &previous, const AuthState &next)
{
    if (previous.screen() != next.screen())
        return true;
    if (previous.screen() == Screen::Restoring)
        return previous.message != next.message;
    // A different user always gets a fresh shell.
    if (previous.screen() == Screen::Mailbox)
        return previous.email != next.email;
    // Only the login screen gets here. Submitting and SignedOut share it, so a failed sign-in
    // changes the message without rebuilding the form.
    return false;
}

AuthCubit::AuthCubit(std::shared_ptr<AuthRepository> repository, QObject *parent)
    : Cubit<AuthState>(AuthState{}, parent)
    , m_repository(std::move(repository))
{
}

QCoro::Task<> AuthCubit::restore()
{
    AliveGuard alive(this);
    // Emitting without a message also clears the failure text of an earlier attempt when the user
    // retries.
    emitState(AuthState{AuthStatus::Restoring, std::nullopt, std::nullopt});
    try {
        const std::optional<QString> email = co_await m_repository->restore();
        if (!alive)
            co_return;
        if (email)
            emitState(AuthState{AuthStatus::SignedIn, email, std::nullopt});
        else
            emitState(AuthState{AuthStatus::SignedOut, std::nullopt, std::nullopt});
    } catch (const Failure &failure) {
        // The status stays Restoring, not SignedOut: the session may still be valid, and
        // retryRestore() can try again.
        if (alive)
            emitState(AuthState{AuthStatus::Restoring, std::nullopt, failure.message});
    }
}

QCoro::Task<> AuthCubit::login(QString email, QString password)
{
    AliveGuard alive(this);
    emitState(AuthState{AuthStatus::Submitting, std::nullopt, std::nullopt});
    try {
        // Only the email is trimmed, as blanks may belong to a password. The state then takes the
        // address the repository returns, not the typed one.
        const QString address = co_await m_repository->login(email.trimmed(), password);
        if (alive)
            emitState(AuthState{AuthStatus::SignedIn, address, std::nullopt});
    } catch (const Failure &failure) {
        if (alive)
            emitState(AuthState{AuthStatus::SignedOut, std::nullopt, failure.message});
    }
}

QCoro::Task<> AuthCubit::logout()
{
    AliveGuard alive(this);
    co_await m_repository->logout();
    if (alive)
        emitState(AuthState{AuthStatus::SignedOut, std::nullopt, std::nullopt});
}

QCoro::Task<> AuthCubit::sessionExpired()
{
    AliveGuard alive(this);
    // Unlike logout(), this calls only forget(), and the message tells the user why the login
    // screen appeared.
    co_await m_repository->forget();
    if (alive)
        emitState(AuthState{AuthStatus::SignedOut, std::nullopt, sessionEndedText});
}

QString AuthCubit::statusName() const
{
    switch (state().status) {
    case AuthStatus::Restoring:
        return QStringLiteral("restoring");
    case AuthStatus::SignedOut:
        return QStringLiteral("signedOut");
    case AuthStatus::Submitting:
        return QStringLiteral("submitting");
    case AuthStatus::SignedIn:
        return QStringLiteral("signedIn");
    }
    return {};
}
