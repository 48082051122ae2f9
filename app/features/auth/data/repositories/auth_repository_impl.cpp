// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/auth/data/repositories/auth_repository_impl.h"

#include "core/diagnostics/startup_probe.h"
#include "core/network/endpoints.h"
#include "core/network/engine_http.h"

namespace {

/** A required text of an answer; anything else means the service spoke nonsense. */
QString requiredText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    // A missing key and a value of another type both throw; an empty string passes.
    if (it == object.end() || !it->is_string())
        throw Failure{failure_text::badAnswer};
    return json::qstr(it->get<std::string>());
}

} // namespace

AuthRepositoryImpl::AuthRepositoryImpl(EngineHttp *http, std::shared_ptr<SessionVault> vault)
    : m_http(http)
    , m_vault(std::move(vault))
{
    // The callback captures a raw this and may stay installed in http after the repository is
    // gone. The weak pointer expires together with m_alive, so a late call answers unavailable
    // instead of running renew() on a destroyed object.
    std::weak_ptr<bool> alive = m_alive;
    m_http->setRefresher([this, alive]() -> QCoro::Task<Renewal> {
        if (alive.expired())
            co_return Renewal::unavailable;
        const RenewalAnswer answer = co_await renew();
        co_return answer.outcome;
    });
}

QCoro::Task<QString> AuthRepositoryImpl::login(QString email, QString password)
{
    Json body;
    body["email"] = json::str(email);
    body["password"] = json::str(password);
    const Json answer = co_await m_http->postJson(endpoints::login, body);
    // Both required texts are read before anything is stored, so an incomplete answer throws with
    // the access token and the vault unchanged.
    const QString accessToken = requiredText(answer, "access_token");
    const QString address = requiredText(answer, "email");
    m_http->setAccessToken(accessToken);
    if (const auto it = answer.find("refresh_token"); it != answer.end() && it->is_string())
        co_await m_vault->write(json::qstr(it->get<std::string>()));
    co_return address;
}

QCoro::Task<AuthRepositoryImpl::RenewalAnswer> AuthRepositoryImpl::renew()
{
    // The repository may be destroyed while this coroutine is suspended, so what it needs is
    // copied into locals first: the shared pointer keeps the vault alive, and the QPointer turns
    // null if http goes away. No member is touched after the first await.
    const std::weak_ptr<bool> alive = m_alive;
    const std::shared_ptr<SessionVault> vault = m_vault;
    const QPointer<EngineHttp> http = m_http;
    const std::optional<QString> token = co_await vault->read();
    if (!http)
        co_return RenewalAnswer{Renewal::unavailable, {}, Failure{failure_text::offline}};
    // Without a stored token the request still goes out, with no body. restore() stops before that
    // point, but refresh() and the installed refresher do not.
    std::optional<Json> body;
    if (token) {
        body = Json::object();
        (*body)["refresh_token"] = json::str(*token);
    }
    HttpResponse response;
    try {
        response = co_await http->exchange("POST", endpoints::refresh, {}, body);
    } catch (const Failure &failure) {
        co_return RenewalAnswer{Renewal::unavailable, {}, failure};
    }
    // Only the service turning the refresh token down ends the session.
    if (response.status == 400 || response.status == 401) {
        // The exchange suspended the coroutine, so http may have gone since the earlier check.
        if (http)
            http->setAccessToken(std::nullopt);
        co_await vault->clear();
        co_return RenewalAnswer{Renewal::refused, {}, EngineHttp::failureFor(response.status, response.body)};
    }
    // Other failures, such as a 503, leave the stored token in place so that a later renewal can
    // use it.
    if (response.status < 200 || response.status >= 300)
        co_return RenewalAnswer{Renewal::unavailable, {}, EngineHttp::failureFor(response.status, response.body)};
    QString accessToken;
    QString address;
    std::optional<QString> rotated;
    // An unreadable answer counts as unavailable, not refused. The values are gathered in locals,
    // so a failure halfway changes neither token.
    try {
        const auto answer = json::parse(response.body);
        if (!answer || !answer->is_object())
            throw Failure{failure_text::badAnswer};
        accessToken = requiredText(*answer, "access_token");
        address = requiredText(*answer, "email");
        if (const auto it = answer->find("refresh_token"); it != answer->end() && it->is_string())
            rotated = json::qstr(it->get<std::string>());
    } catch (const Failure &failure) {
        co_return RenewalAnswer{Renewal::unavailable, {}, failure};
    }
    // If the repository or http has gone by now, the answer is dropped before the vault or the
    // access token is changed.
    if (alive.expired() || !http)
        co_return RenewalAnswer{Renewal::unavailable, {}, Failure{failure_text::offline}};
    // A service that rotates its refresh tokens has just spent the old one.
    if (rotated)
        co_await vault->write(*rotated);
    http->setAccessToken(accessToken);
    co_return RenewalAnswer{Renewal::renewed, address, Failure{}};
}

QCoro::Task<std::optional<QString>> AuthRepositoryImpl::refresh(bool throwOffline)
{
    RenewalAnswer answer = co_await renew();
    if (answer.outcome == Renewal::renewed)
        co_return std::optional<QString>(answer.address);
    // A refusal gives nullopt even with throwOffline. The flag covers more than a lost connection:
    // an unexpected status or a malformed answer is thrown too.
    if (answer.outcome == Renewal::unavailable && throwOffline)
        throw answer.failure;
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> AuthRepositoryImpl::restore()
{
    // Looked up here only to skip the network when nothing is stored; renew() reads the vault
    // again for itself.
    const std::optional<QString> token = co_await m_vault->read();
    startup::mark("session_read");
    if (!token)
        co_return std::nullopt;
    auto email = co_await refresh(true);
    startup::mark("session_renewed");
    co_return email;
}

QCoro::Task<> AuthRepositoryImpl::forget()
{
    if (m_http)
        m_http->setAccessToken(std::nullopt);
    co_await m_vault->clear();
}

QCoro::Task<> AuthRepositoryImpl::logout()
{
    try {
        co_await m_http->postJson(endpoints::logout);
    } catch (...) {
        // Sign-out never fails visibly: the session is dropped locally whatever the service said.
    }
    // Comes after the request because forget() drops the access token, which is left in place
    // while the service is told.
    co_await forget();
}
