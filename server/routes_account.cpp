// SPDX-License-Identifier: GPL-3.0-or-later
// Sign-in, the account with its spaces and mailboxes, and contacts.
#include "api_error.h"
#include "server_core_impl.h"
#include "text_utils.h"

namespace {

// Registers the handlers for signing in and out, for the account with its mailboxes and spaces,
// and for contact search. Handlers that need a signed-in user call requireAuth before taking the
// database lock and pass its user id to the account and contact calls. Those that check a password
// work in two locked phases: they copy what they need, release the lock for the check, then lock
// again to write. Most changes to the account answer with the whole account, read again under the
// same lock as the write.
constexpr const char *kBadLogin = "E-mail ou senha incorretos.";
constexpr const char *kBadMailboxLogin = "E-mail ou senha da caixa incorretos.";

} // namespace

void ServerCore::Impl::registerAccountRoutes()
{
    route(Method::Post, "/v1/auth/login", [this](Call &call) {
        const Json body = call.body();
        const std::string email = requireString(body, "email");
        const std::string password = requireString(body, "password");
        // Declared outside the locked block so that the copied row outlives it. In the test below,
        // checkPassword stands before the !user check on purpose: with the two swapped, the short
        // circuit would skip the hash work for an unknown address.
        std::optional<UserRow> user;
        {
            auto lock = db.lock();
            user = auth.userByEmail(email);
        }
        // argon2 is slow by design: verify outside the lock so other requests go on meanwhile. An
        // unknown address is checked against a dummy hash, so it costs what a wrong password does.
        if (!checkPassword(call.req, email, user ? user->passwordHash : std::string(), password) || !user)
            throw ApiError(401, kBadLogin, "invalid_credentials");
        auto lock = db.lock();
        const SessionTokens tokens = auth.createSession(user->id);
        call.reply(Json{{"access_token", tokens.accessToken},
                        {"refresh_token", tokens.refreshToken},
                        {"token_type", "Bearer"},
                        {"expires_in", auth.accessTtl()},
                        {"email", user->email}});
    });

    route(Method::Post, "/v1/auth/refresh", [this](Call &call) {
        const Json body = call.body();
        // Read as optional so that a missing or empty token gets the same 401 and error code as
        // one that auth.refresh turns down.
        const auto token = optString(body, "refresh_token");
        if (!token || token->empty())
            throw ApiError(401, "Sessão inválida. Entre de novo.", "invalid_refresh_token");
        auto lock = db.lock();
        const auto renewed = auth.refresh(*token);
        if (!renewed)
            throw ApiError(401, "Sessão inválida. Entre de novo.", "invalid_refresh_token");
        Json answer{{"access_token", renewed->accessToken}};
        // The key is present only when the renewal brought a new refresh token; otherwise it is
        // left out rather than sent as null.
        if (renewed->refreshToken)
            answer["refresh_token"] = *renewed->refreshToken;
        answer["token_type"] = "Bearer";
        answer["expires_in"] = auth.accessTtl();
        answer["email"] = renewed->email;
        call.reply(answer);
    });

    route(Method::Post, "/v1/auth/logout", [this](Call &call) {
        const Json body = call.body();
        const auto refresh = optString(body, "refresh_token");
        // The refresh token is tried first, so signing out works without a valid access token. If
        // it is absent or matches no session, the session comes from the request's own
        // authentication instead.
        std::optional<std::int64_t> session;
        if (refresh) {
            auto lock = db.lock();
            session = auth.sessionOfRefresh(*refresh);
        }
        if (!session)
            session = requireAuth(call.req).sessionId;
        auto lock = db.lock();
        auth.revokeSession(*session);
        // Recorded on the call as well as revoked in auth, as the /dev/users revoke route does for
        // a whole user.
        call.revokedSessions.insert(*session);
        call.reply(Json::object());
    });

    route(Method::Get, "/v1/me", [this](Call &call) {
        const AuthInfo who = requireAuth(call.req);
        auto lock = db.lock();
        call.reply(accounts.account(who.userId));
    });

    route(Method::Post, "/v1/me/mailboxes", [this](Call &call) {
        const AuthInfo who = requireAuth(call.req);
        const Json body = call.body();
        const std::string email = asciiLower(trimmed(requireString(body, "email")));
        const std::string password = requireString(body, "password");
        const std::string spaceId = requireString(body, "space_id");
        const std::string provider = optString(body, "provider").value_or("");
        std::optional<MailboxRow> mailbox;
        {
            auto lock = db.lock();
            accounts.requireSpace(who.userId, spaceId);
            if (accounts.linkOf(who.userId, email))
                conflict("Esta caixa já está nesta conta.", "already_linked");
            mailbox = accounts.mailboxByEmail(email);
        }
        // An unknown mailbox is checked against an empty hash and gets the same answer as a wrong
        // password, so the reply does not tell which addresses exist.
        if (!checkPassword(call.req, email, mailbox ? mailbox->passwordHash : std::string(), password) || !mailbox)
            badRequest(kBadMailboxLogin, "invalid_mailbox_credentials");
        auto lock = db.lock();
        // Repeated because the lock was free during the password check: two identical requests can
        // both pass the first test, and this one stops the second from linking the mailbox again.
        if (accounts.linkOf(who.userId, email))
            conflict("Esta caixa já está nesta conta.", "already_linked");
        accounts.link(who.userId, mailbox->id, spaceId, provider, false);
        call.reply(accounts.account(who.userId));
    });

    // Repairs a link with the mailbox password, moves it to another space, or both. A body with
    // neither field changes nothing and still answers with the account.
    route(Method::Patch, R"(/v1/me/mailboxes/([^/]+))", [this](Call &call) {
        const AuthInfo who = requireAuth(call.req);
        const Json body = call.body();
        const auto password = optString(body, "password");
        const auto spaceId = optString(body, "space_id");
        std::optional<LinkInfo> link;
        // Copied out under the lock so that the slow check can run without it; it stays empty when
        // no password was sent.
        std::string hash;
        {
            auto lock = db.lock();
            link = accounts.linkOf(who.userId, call.match(1));
            // The helpers notFound, badRequest and conflict must not return: the lines after them
            // dereference what was just tested.
            if (!link)
                notFound("Caixa não encontrada nesta conta.", "mailbox_not_found");
            if (spaceId)
                accounts.requireSpace(who.userId, *spaceId);
            // Only the password is refused for the primary mailbox; it can still be moved to
            // another space.
            if (password && link->primary)
                badRequest("A senha da caixa principal é a senha da conta.", "primary_mailbox");
            if (password)
                hash = accounts.mailboxByEmail(link->email)->passwordHash;
        }
        // Checked before any write, so a wrong password also leaves the space unchanged.
        if (password && !checkPassword(call.req, link->email, hash, *password))
            badRequest("Senha da caixa incorreta.", "invalid_mailbox_credentials");
        auto lock = db.lock();
        // Groups the repair and the move, so that a failure in the second does not leave the first
        // one committed alone.
        Database::Transaction tx(db);
        // The password serves only as proof here: repairLink receives no password and no hash.
        if (password)
            accounts.repairLink(who.userId, link->mailboxId);
        if (spaceId)
            accounts.moveLink(who.userId, link->mailboxId, *spaceId);
        tx.commit();
        call.reply(accounts.account(who.userId));
    });

    route(Method::Delete, R"(/v1/me/mailboxes/([^/]+))", [this](Call &call) {
        const AuthInfo who = requireAuth(call.req);
        auto lock = db.lock();
        const auto link = accounts.linkOf(who.userId, call.match(1));
        if (!link)
            notFound("Caixa não encontrada nesta conta.", "mailbox_not_found");
        if (link->primary)
            badRequest("A caixa principal da conta não pode ser removida.", "primary_mailbox");
        accounts.unlink(who.userId, link->mailboxId);
        // Uses the ids copied into link, since the link itself is already gone from the account.
        events.mailboxUnlinked(who.userId, link->mailboxId);
        call.reply(accounts.account(who.userId));
    });

    route(Method::Post, "/v1/me/spaces", [this](Call &call) {
        const AuthInfo who = requireAuth(call.req);
        const Json body = call.body();
        auto lock = db.lock();
        accounts.createSpace(who.userId, body);
        call.reply(accounts.account(who.userId));
    });

    route(Method::Patch, R"(/v1/me/spaces/([^/]+))", [this](Call &call) {
        const AuthInfo who = requireAuth(call.req);
        const Json body = call.body();
        auto lock = db.lock();
        Database::Transaction tx(db);
        accounts.updateSpace(who.userId, call.match(1), body);
        tx.commit();
        call.reply(accounts.account(who.userId));
    });

    route(Method::Delete, R"(/v1/me/spaces/([^/]+))", [this](Call &call) {
        const AuthInfo who = requireAuth(call.req);
        auto lock = db.lock();
        accounts.deleteSpace(who.userId, call.match(1));
        call.reply(accounts.account(who.userId));
    });

    route(Method::Get, "/v1/contacts", [this](Call &call) {
        const AuthInfo who = requireAuth(call.req);
        std::int64_t limit = 20;
        if (const auto text = call.query("limit")) {
            const auto parsed = parseWhole(*text);
            // Too small is an error but too large is capped: limit=0 is refused, while limit=500
            // searches with 200.
            if (!parsed || *parsed < 1)
                badRequest("Limite inválido.", "invalid_limit");
            limit = std::min<std::int64_t>(*parsed, 200);
        }
        auto lock = db.lock();
        call.reply(contacts.search(who.userId, call.query("q").value_or(""), limit));
    });
}
