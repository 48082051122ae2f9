// SPDX-License-Identifier: GPL-3.0-or-later
// Loopback-only helpers for demos and tests (--dev): deliver mail, break a mailbox password,
// revoke sessions, and create accounts, mailboxes and folders.
#include "api_error.h"
#include "crypto.h"
#include "server_core_impl.h"
#include "text_utils.h"

namespace {

// Reads JSON bodies into messages, mailboxes, accounts and folders and writes them straight into
// the stores, skipping the sign-in that the account routes ask for. Handlers do their slow work,
// such as hashing a password or decoding attachments, before taking the database lock, then look
// up and write under it. Where a handler opens a transaction, it commits before replying or
// raising an event. The two readers above the routes accept an address as plain text or as an
// object with name and email; a missing or null sender becomes a fixed test sender.
MailAddress readSender(const Json &body)
{
    const auto it = body.find("from");
    if (it == body.end() || it->is_null())
        return {"Remetente de Teste", "teste@exemplo.com.br"};
    // A plain string is taken whole as the address, with an empty name; it is not split into a
    // name and an address.
    if (it->is_string())
        return {"", trimmed(it->get<std::string>())};
    if (!it->is_object())
        badRequest("O campo \"from\" deve ser um texto ou um objeto.", "invalid_field");
    // An object without an email is accepted and gives an empty address, which the deliver route
    // allows for when it builds the message id.
    return {optString(*it, "name").value_or(""), trimmed(optString(*it, "email").value_or(""))};
}

// Returns an empty list when the key is absent, which the deliver route uses to choose a default
// recipient. Unlike readSender it keeps the surrounding spaces of an address, and one item of
// another type refuses the whole request.
std::vector<MailAddress> readAddressList(const Json &body, const char *key)
{
    std::vector<MailAddress> list;
    if (const Json *array = optArray(body, key)) {
        for (const auto &item : *array) {
            if (item.is_string())
                list.push_back({"", item.get<std::string>()});
            else if (item.is_object())
                list.push_back({optString(item, "name").value_or(""), optString(item, "email").value_or("")});
            else
                badRequest(std::string("Cada endereço em \"") + key + "\" deve ser um texto ou um objeto.",
                           "invalid_field");
        }
    }
    return list;
}

} // namespace

void ServerCore::Impl::registerDevRoutes()
{
    const bool devOnly = true;

    // Delivers a message directly into a folder of a mailbox. Attachments travel as base64 inside
    // the JSON, where 3 bytes take 4 characters, and this is the one route here registered with
    // kLargeBody.
    route(
        Method::Post, "/dev/deliver",
        [this](Call &call) {
            const Json body = call.body();
            const std::string address = requireString(body, "mailbox");
            NewMessage message;
            message.from = readSender(body);
            message.subject = optString(body, "subject").value_or("");
            message.text = optString(body, "text").value_or("");
            message.html = optString(body, "html").value_or("");
            message.category = optString(body, "category").value_or("primary");
            message.seen = optBool(body, "seen").value_or(false);
            message.flagged = optBool(body, "flagged").value_or(false);
            message.cc = readAddressList(body, "cc");
            message.replyTo = readAddressList(body, "reply_to");
            // The server clock is only the default; a date in the body replaces it below, and one
            // that cannot be parsed is refused rather than ignored.
            message.date = options.clock();
            if (const auto date = optString(body, "date")) {
                const auto parsed = parseIsoDate(*date);
                if (!parsed)
                    badRequest("Data inválida: use AAAA-MM-DDTHH:MM:SSZ.", "invalid_date");
                message.date = *parsed;
            }
            if (const Json *files = optArray(body, "attachments")) {
                for (const auto &item : *files) {
                    if (!item.is_object())
                        badRequest("Cada anexo deve ser um objeto.", "invalid_field");
                    NewAttachment file;
                    // Set before the data is decoded because the error for a bad attachment quotes
                    // the file name.
                    file.filename = optString(item, "filename").value_or("anexo");
                    file.contentType = optString(item, "content_type").value_or("application/octet-stream");
                    file.isInline = optBool(item, "inline").value_or(false);
                    file.contentId = optString(item, "content_id").value_or("");
                    const auto data = decodeBase64(requireString(item, "data"));
                    if (!data)
                        badRequest("Anexo inválido: " + file.filename + ".", "invalid_attachment");
                    file.data = *data;
                    message.attachments.push_back(std::move(file));
                }
            }
            // Taken only now, so that decoding large attachments does not hold up other requests.
            auto lock = db.lock();
            const auto mailbox = accounts.mailboxByEmail(address);
            if (!mailbox)
                notFound("Caixa não encontrada.", "mailbox_not_found");
            // Read after the mailbox lookup because the fallback recipient is the mailbox itself,
            // with its stored name and address.
            message.to = readAddressList(body, "to");
            if (message.to.empty())
                message.to.push_back({mailbox->name, mailbox->email});
            // The id borrows the sender's domain and falls back to a fixed one when the address
            // has none, so there is always something after the @.
            message.messageId = "<" + randomHex(12) + "@"
                + (domainOf(message.from.email).empty() ? "exemplo.com.br" : domainOf(message.from.email)) + ">";
            // Without a folder name the message goes to the folder whose role is inbox. A name
            // that matches nothing is an error and does not fall back to the inbox.
            const auto folderName = optString(body, "folder");
            const auto folder = folderName ? mail.folderByName(mailbox->id, *folderName)
                                           : mail.folderByRole(mailbox->id, "inbox");
            if (!folder)
                notFound("Pasta não encontrada.", "folder_not_found");
            // A folder with view 2 only shows starred messages, so it cannot be a destination.
            // Views 0 and 1 both pass this test.
            if (folder->view == 2)
                badRequest("Não é possível entregar mensagens nesta pasta.", "invalid_destination");
            Database::Transaction tx(db);
            // Also notes the touched folders in call.changes; no event is raised from this handler
            // itself.
            const auto stored = mail.store(mailbox->id, *folder, message, call.changes);
            tx.commit();
            call.reply(Json{{"uid", stored.uid}, {"folder", folder->name}});
        },
        devOnly, kLargeBody);

    // Breaks the links that accounts have to a mailbox, with or without changing its password. The
    // owner of a broken link can repair it by sending the mailbox password to PATCH
    // /v1/me/mailboxes.
    route(
        Method::Post, R"(/dev/mailboxes/([^/]+)/break)",
        [this](Call &call) {
            const Json body = call.body();
            const auto password = optString(body, "password");
            // Hashed before the lock is taken. The empty string for a missing password is never
            // stored, because the write below tests password again; an empty password that was
            // sent does get hashed and stored.
            const std::string hash = password ? hasher.hash(*password) : std::string();
            auto lock = db.lock();
            const auto mailbox = accounts.mailboxByEmail(call.match(1));
            if (!mailbox)
                notFound("Caixa não encontrada.", "mailbox_not_found");
            Database::Transaction tx(db);
            if (password)
                accounts.setMailboxPassword(mailbox->id, hash);
            // Returns the affected users, which feed both the event and the count in the reply.
            const auto users = accounts.breakLinks(mailbox->id);
            tx.commit();
            // Raised after the commit, so that nobody is told of a change that could still fail.
            events.mailboxPasswordBroken(mailbox->id, mailbox->email, users);
            call.reply(Json{{"mailbox", mailbox->email}, {"accounts", users.size()}});
        },
        devOnly);

    route(
        Method::Post, R"(/dev/users/([^/]+)/revoke)",
        [this](Call &call) {
            auto lock = db.lock();
            const auto user = auth.userByEmail(call.match(1));
            if (!user)
                notFound("Conta não encontrada.", "account_not_found");
            // Replaces the call's whole set with the sessions just revoked, and the reply counts
            // that set.
            call.revokedSessions = auth.revokeUser(user->id);
            call.reply(Json{{"revoked", call.revokedSessions.size()}});
        },
        devOnly);

    route(
        Method::Post, "/dev/accounts",
        [this](Call &call) {
            const Json body = call.body();
            const std::string email = asciiLower(trimmed(requireString(body, "email")));
            const std::string password = requireString(body, "password");
            const std::string name = optString(body, "name").value_or("");
            if (!looksLikeAddress(email))
                badRequest("Endereço inválido: " + email, "invalid_address");
            // Costs a hash even when the address turns out to be taken, in exchange for not
            // holding the lock meanwhile.
            const std::string hash = hasher.hash(password);
            auto lock = db.lock();
            // The address must be free both as a sign-in and as a mailbox; the /dev/mailboxes
            // route checks only for a mailbox.
            if (auth.userByEmail(email) || accounts.mailboxByEmail(email))
                conflict("Este endereço já existe.", "already_exists");
            Database::Transaction tx(db);
            const std::int64_t userId = accounts.createAccount(email, name, hash, "sp-" + randomHex(6), "Pessoal",
                                                               "#2563EB", "person");
            tx.commit();
            call.reply(accounts.account(userId), 201);
        },
        devOnly);

    // Creates a mailbox that belongs to no account yet. A user links it afterwards through POST
    // /v1/me/mailboxes with the password given here.
    route(
        Method::Post, "/dev/mailboxes",
        [this](Call &call) {
            const Json body = call.body();
            const std::string email = asciiLower(trimmed(requireString(body, "email")));
            const std::string password = requireString(body, "password");
            const std::string provider = optString(body, "provider").value_or("");
            if (!looksLikeAddress(email))
                badRequest("Endereço inválido: " + email, "invalid_address");
            const std::string hash = hasher.hash(password);
            auto lock = db.lock();
            if (accounts.mailboxByEmail(email))
                conflict("Este endereço já existe.", "already_exists");
            Database::Transaction tx(db);
            // The comparison is exact: "gmail" gets the [Gmail] folders, while "Gmail", any other
            // text or no provider gets the service layout. The provider is stored as sent.
            mail.createMailbox(email, optString(body, "name").value_or(""), provider, hash,
                               provider == "gmail" ? MailStore::Layout::Gmail : MailStore::Layout::Service);
            tx.commit();
            call.reply(Json{{"email", email}, {"provider", provider}}, 201);
        },
        devOnly);

    route(
        Method::Post, R"(/dev/mailboxes/([^/]+)/folders)",
        [this](Call &call) {
            const Json body = call.body();
            const std::string name = requireString(body, "name");
            const std::string role = optString(body, "role").value_or("other");
            // Trimming serves only this test: "   " is refused, but " Notas " is stored with its
            // spaces.
            if (trimmed(name).empty())
                badRequest("Dê um nome à pasta.", "missing_field");
            auto lock = db.lock();
            const auto mailbox = accounts.mailboxByEmail(call.match(1));
            if (!mailbox)
                notFound("Caixa não encontrada.", "mailbox_not_found");
            // Runs under the same lock as addFolder, so no other request can add the same name in
            // between.
            if (mail.folderByName(mailbox->id, name))
                conflict("Esta pasta já existe.", "already_exists");
            // The view argument keeps its default of 0, so the new folder holds its own messages
            // whatever its role.
            mail.addFolder(mailbox->id, name, role);
            call.reply(mail.folders(mailbox->id), 201);
        },
        devOnly);
}
