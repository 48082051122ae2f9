// SPDX-License-Identifier: GPL-3.0-or-later
// Folders, messages, actions, tabs, rules, image trust, sending and the event stream.
#include "api_error.h"
#include "crypto.h"
#include "server_core_impl.h"
#include "text_utils.h"

#include <cctype>
#include <cstdio>

namespace {

// Registers the HTTP handlers that read, change and send mail, plus the one that streams events.
// Each handler authenticates first, and those with input to check do so before taking the database
// lock, then resolve the mailbox and call the mail store with the lock held. Writes made of
// several steps run in a transaction that is committed before the reply, and the store records
// what it changed in call.changes. Error helpers such as badRequest must not return, because the
// code after them dereferences the value just checked.
constexpr std::size_t kMaxAttachments = 25u * 1024u * 1024u;

// No array under the key gives an empty list rather than an error, so the caller decides whether
// having no recipients matters. One bad entry rejects the whole request.
std::vector<MailAddress> readRecipients(const Json &body, const char *key)
{
    std::vector<MailAddress> list;
    const Json *array = optArray(body, key);
    if (!array)
        return list;
    for (const auto &item : *array) {
        if (!item.is_object())
            badRequest(std::string("Cada destinatário em \"") + key + "\" deve ser um objeto.", "invalid_field");
        MailAddress address{optString(item, "name").value_or(""), trimmed(requireString(item, "email"))};
        if (!looksLikeAddress(address.email))
            badRequest("Endereço inválido: " + address.email, "invalid_address");
        list.push_back(std::move(address));
    }
    return list;
}

// Points at an existing message by folder name and uid. It carries no mailbox, so it has meaning
// only together with the mailbox the request resolves to.
struct Reference {
    std::string folder;
    std::int64_t uid = 0;
};

// A missing object means no reference, but once the object is present both fields are mandatory.
std::optional<Reference> readReference(const Json &body, const char *key)
{
    const Json *object = optObject(body, key);
    if (!object)
        return std::nullopt;
    return Reference{requireString(*object, "folder"), requireInteger(*object, "uid")};
}

// Content-Disposition value with the name in RFC 5987 form, so any UTF-8 name survives.
std::string dispositionFor(const std::string &filename)
{
    std::string encoded;
    std::string fallback;
    // The loop goes byte by byte and builds both forms in parallel. "ação.pdf" gives
    // "a%C3%A7%C3%A3o.pdf" in encoded and "a____o.pdf" in fallback, one underscore per byte.
    // Quotes, backslashes and line breaks are replaced as well, so the quoted string in the header
    // stays well formed. The unsigned type matters: isalnum is undefined for negative values, and
    // %02X would print a sign-extended number.
    for (const unsigned char c : filename) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
            encoded += static_cast<char>(c);
            fallback += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminating zero.
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            encoded += buffer;
            fallback += '_';
        }
    }
    return "attachment; filename=\"" + fallback + "\"; filename*=UTF-8''" + encoded;
}

// Treats a blank value like a missing one. Text with content comes back untrimmed, since trimming
// serves just the test.
std::optional<std::string> nonBlank(const std::optional<std::string> &text)
{
    if (!text || trimmed(*text).empty())
        return std::nullopt;
    return text;
}

} // namespace

// The handlers capture this, so the object must outlive the routes. The (.+) in the folder
// patterns also matches slashes, which lets nested folder names through.
void ServerCore::Impl::registerMailRoutes()
{
    route(Method::Get, "/v1/folders", [this](Call &call) {
        const AuthInfo who = requireAuth(call.req);
        auto lock = db.lock();
        const LinkInfo box = usableMailbox(who, call.query("mailbox"));
        call.reply(mail.folders(box.mailboxId));
    });

    route(Method::Get, R"(/v1/folders/(.+)/messages)", [this](Call &call) {
        const AuthInfo who = requireAuth(call.req);
        // Page and size keep the defaults of PageRequest when the query leaves them out.
        MailStore::PageRequest request;
        if (const auto page = call.query("page")) {
            const auto value = parseWhole(*page);
            if (!value)
                badRequest("Página inválida.", "invalid_page");
            request.page = *value;
        }
        if (const auto size = call.query("page_size")) {
            const auto value = parseWhole(*size);
            if (!value)
                badRequest("Tamanho de página inválido: use de 1 a 200.", "invalid_page_size");
            request.pageSize = *value;
        }
        // An empty search box sends "q=", which must mean no filter rather than a search for
        // nothing.
        request.category = nonBlank(call.query("category"));
        request.query = nonBlank(call.query("q"));
        // Taken after the query is parsed, so a malformed request is refused without waiting for
        // the database.
        auto lock = db.lock();
        const LinkInfo box = usableMailbox(who, call.query("mailbox"));
        const FolderRow folder = mail.requireFolder(box.mailboxId, call.match(1));
        call.reply(mail.messages(box.mailboxId, folder, request));
    });

    route(Method::Get, R"(/v1/folders/(.+)/messages/(\d+))", [this](Call &call) {
        const AuthInfo who = requireAuth(call.req);
        // A uid that cannot be parsed is answered as an unknown message, not as a malformed
        // request.
        const auto uid = parseWhole(call.match(2));
        if (!uid)
            notFound("Mensagem não encontrada.", "message_not_found");
        const auto images = call.query("images");
        // Exactly "1" or "true" asks for images; "TRUE" or "yes" counts as no.
        const bool withImages = images && (*images == "1" || *images == "true");
        // Declared outside the block so the result survives it, while the lock is released at the
        // closing brace.
        Json answer;
        {
            auto lock = db.lock();
            const LinkInfo box = usableMailbox(who, call.query("mailbox"));
            const FolderRow folder = mail.requireFolder(box.mailboxId, call.match(1));
            answer = mail.message(box.mailboxId, folder, *uid, withImages, call.changes);
        }
        // Outside the lock: a large HTML body must not hold up every other request.
        if (!answer["images_shown"].get<bool>()) {
            // The condition reads the images_shown flag that mail.message put in the answer, not
            // withImages, so the store has the last word. The count of removed images lets the
            // client offer to load them.
            StrippedHtml stripped = stripRemoteImages(answer["html"].get<std::string>());
            answer["html"] = std::move(stripped.html);
            answer["remote_images"] = stripped.removed;
        }
        call.reply(answer);
    });

    route(Method::Get, R"(/v1/folders/(.+)/messages/(\d+)/attachments/(\d+))", [this](Call &call) {
        const AuthInfo who = requireAuth(call.req);
        const auto uid = parseWhole(call.match(2));
        const auto index = parseWhole(call.match(3));
        if (!uid)
            notFound("Mensagem não encontrada.", "message_not_found");
        if (!index)
            notFound("Anexo não encontrado.", "attachment_not_found");
        // The attachment is fetched under the lock into this variable, and the response is built
        // after the lock is gone.
        MailStore::AttachmentData data;
        {
            auto lock = db.lock();
            const LinkInfo box = usableMailbox(who, call.query("mailbox"));
            const FolderRow folder = mail.requireFolder(box.mailboxId, call.match(1));
            data = mail.attachment(box.mailboxId, folder, *uid, *index);
        }
        // The attachment disposition asks a browser to save the file instead of displaying it.
        call.res.set_header("Content-Disposition", dispositionFor(data.filename));
        call.res.set_content(data.data, data.contentType.empty() ? "application/octet-stream" : data.contentType);
    });

    route(
        Method::Post, R"(/v1/folders/(.+)/messages/actions)",
        [this](Call &call) {
            const AuthInfo who = requireAuth(call.req);
            const Json body = call.body();
            auto lock = db.lock();
            const LinkInfo box = usableMailbox(who, call.query("mailbox"));
            const FolderRow folder = mail.requireFolder(box.mailboxId, call.match(1));
            // One action can touch many messages. If applyAction throws, commit is never reached
            // and no answer is built.
            Database::Transaction tx(db);
            const MailStore::ActionResult result = mail.applyAction(box.mailboxId, folder, body, call.changes);
            tx.commit();
            // The count is present in every answer, while "moved" and "changed" appear just when
            // they have entries, and "to" comes along with "moved". Clients must test for the
            // keys.
            Json answer{{"count", result.count}};
            if (!result.moved.empty()) {
                Json moved = Json::array();
                for (const auto &m : result.moved)
                    moved.push_back(Json{{"uid", m.uid}, {"new_uid", m.newUid}, {"from", m.from}});
                answer["to"] = result.to;
                answer["moved"] = std::move(moved);
            }
            if (!result.changed.empty()) {
                Json changed = Json::array();
                for (const auto &c : result.changed)
                    changed.push_back(Json{{"uid", c.uid}, {"folder", c.folder}});
                answer["changed"] = std::move(changed);
            }
            call.reply(answer);
        },
        false, kActionsBody);

    route(Method::Get, "/v1/me/tabs", [this](Call &call) {
        const AuthInfo who = requireAuth(call.req);
        auto lock = db.lock();
        const LinkInfo box = usableMailbox(who, call.query("mailbox"));
        call.reply(mail.tabsConfig(box.mailboxId));
    });

    route(Method::Put, "/v1/me/tabs", [this](Call &call) {
        const AuthInfo who = requireAuth(call.req);
        const Json body = call.body();
        auto lock = db.lock();
        const LinkInfo box = usableMailbox(who, call.query("mailbox"));
        Database::Transaction tx(db);
        Json config = mail.saveTabs(box.mailboxId, body, call.changes);
        tx.commit();
        call.reply(config);
    });

    route(Method::Put, "/v1/me/rules", [this](Call &call) {
        const AuthInfo who = requireAuth(call.req);
        const Json body = call.body();
        const std::string sender = requireString(body, "sender");
        // An absent category reaches setRule as an empty string, the same as one sent empty.
        const std::string category = optString(body, "category").value_or("");
        auto lock = db.lock();
        const LinkInfo box = usableMailbox(who, optString(body, "mailbox"));
        Database::Transaction tx(db);
        Json config = mail.setRule(box.mailboxId, sender, category, call.changes);
        tx.commit();
        call.reply(config);
    });

    route(Method::Put, "/v1/me/images", [this](Call &call) {
        const AuthInfo who = requireAuth(call.req);
        const Json body = call.body();
        const std::string sender = requireString(body, "sender");
        // A body with just the sender grants permission; withdrawing it takes an explicit false.
        const bool allow = optBool(body, "allow").value_or(true);
        auto lock = db.lock();
        const LinkInfo box = usableMailbox(who, optString(body, "mailbox"));
        mail.setTrusted(box.mailboxId, sender, allow);
        call.reply(Json{{"sender", asciiLower(trimmed(sender))}, {"allow", allow}});
    });

    // Sending checks and decodes the whole body before locking. Then one transaction covers the
    // lookups, the sent copy, the deliveries and the answered mark, so a failure midway does not
    // commit a partly delivered message.
    route(
        Method::Post, "/v1/send",
        [this](Call &call) {
            const AuthInfo who = requireAuth(call.req);
            const Json body = call.body();
            NewMessage message;
            message.to = readRecipients(body, "to");
            message.cc = readRecipients(body, "cc");
            // Kept apart from message on purpose: the stored copies never name these recipients,
            // and the list is used just for the check below and for delivery.
            const std::vector<MailAddress> bcc = readRecipients(body, "bcc");
            if (message.to.empty() && message.cc.empty() && bcc.empty())
                badRequest("Informe pelo menos um destinatário.", "no_recipients");
            message.subject = optString(body, "subject").value_or("");
            message.text = optString(body, "text").value_or("");
            std::size_t total = 0;
            if (const Json *files = optArray(body, "attachments")) {
                for (const auto &item : *files) {
                    if (!item.is_object())
                        badRequest("Cada anexo deve ser um objeto.", "invalid_field");
                    NewAttachment file;
                    // Read before the data is decoded, because the error for bad base64 names the
                    // file.
                    file.filename = optString(item, "filename").value_or("anexo");
                    file.contentType = optString(item, "content_type").value_or("application/octet-stream");
                    const auto data = decodeBase64(requireString(item, "data"));
                    if (!data)
                        badRequest("Anexo inválido: " + file.filename + ".", "invalid_attachment");
                    file.data = *data;
                    // Counts decoded bytes, not the longer base64 text. The limit is 26,214,400
                    // bytes; a total of exactly that passes and one more byte is refused. Checking
                    // inside the loop stops before later files are decoded.
                    total += file.data.size();
                    if (total > kMaxAttachments)
                        badRequest("Os anexos passam de 25 MB. Envie arquivos menores.", "attachments_too_large");
                    message.attachments.push_back(std::move(file));
                }
            }
            const auto replyTo = readReference(body, "reply_to");
            const auto forward = readReference(body, "forward");

            auto lock = db.lock();
            const LinkInfo box = usableMailbox(who, call.query("mailbox"));
            Database::Transaction tx(db);
            std::optional<std::int64_t> answered;
            if (replyTo) {
                // The lookup uses the sender's own mailbox, so a reply can refer just to a message
                // stored there. The same holds for forward below.
                const auto original = mail.original(box.mailboxId, mail.requireFolder(box.mailboxId, replyTo->folder),
                                                    replyTo->uid);
                message.inReplyTo = original.messageId;
                // This is the row id that markAnswered takes, not the uid from the request.
                answered = original.id;
            }
            if (forward) {
                // Not const, so that the attachments can really be moved; from a const object
                // std::move would copy them. They follow the uploaded files in order.
                auto original = mail.original(box.mailboxId, mail.requireFolder(box.mailboxId, forward->folder),
                                              forward->uid);
                for (auto &file : original.attachments)
                    message.attachments.push_back(std::move(file));
            }
            // The sender comes from the resolved mailbox and never from the body.
            message.from = {box.name, box.email};
            message.date = options.clock();
            // Must be set before the copy below, so the sent copy and each delivered one share the
            // same id.
            message.messageId = "<" + randomHex(12) + "@" + domainOf(box.email) + ">";

            // Setting seen on a copy keeps the flag out of the message that goes to the
            // recipients.
            NewMessage sentCopy = message;
            sentCopy.seen = true;
            // A mailbox without a folder in this role gets no sent copy, but delivery still goes
            // ahead.
            const auto sent = mail.folderByRole(box.mailboxId, "sent");
            if (sent)
                mail.store(box.mailboxId, *sent, sentCopy, call.changes);

            // Delivery to every recipient mailbox hosted here; other addresses are outside this service.
            std::set<std::string> delivered;
            std::vector<MailAddress> everyone = message.to;
            everyone.insert(everyone.end(), message.cc.begin(), message.cc.end());
            everyone.insert(everyone.end(), bcc.begin(), bcc.end());
            for (const auto &recipient : everyone) {
                const std::string address = asciiLower(recipient.email);
                if (!delivered.insert(address).second)
                    continue;
                const auto target = accounts.mailboxByEmail(address);
                if (!target)
                    continue;
                const auto inbox = mail.folderByRole(target->id, "inbox");
                if (inbox)
                    mail.store(target->id, *inbox, message, call.changes);
            }
            if (answered)
                mail.markAnswered(*answered);
            tx.commit();
            call.reply(Json{{"message_id", message.messageId}});
        },
        false, kLargeBody);

    route(Method::Get, "/v1/events", [this](Call &call) {
        const AuthInfo who = requireAuth(call.req);
        LinkInfo box;
        {
            auto lock = db.lock();
            // Calls accounts.resolve directly so that a mailbox marked broken still reaches the
            // check below. The lock covers just this lookup, since the stream may stay open for
            // long.
            box = accounts.resolve(who.userId, call.query("mailbox"));
        }
        if (box.broken) {
            // The feed ends on this event, so a broken mailbox gets it at once instead of an error to retry.
            call.res.set_content(EventHub::frame("mailbox_password", dumpJson(Json{{"mailbox", box.email}})),
                                 "text/event-stream");
            return;
        }
        // An empty result means a stream limit was reached, which is reported as a temporary
        // condition.
        auto stream = events.open(who.userId, who.sessionId, box.mailboxId, options.maxStreams,
                                  options.maxStreamsPerUser);
        if (!stream)
            throw ApiError(503, "Conexões de eventos demais abertas. Tente de novo em instantes.", "too_many_streams");
        // The provider runs many times and may be copied by the library, so the flag lives on the
        // heap where the calls and copies share it.
        auto started = std::make_shared<bool>(false);
        const auto keepAlive = options.keepAlive;
        call.res.set_chunked_content_provider(
            "text/event-stream",
            [this, stream, started, keepAlive](std::size_t, httplib::DataSink &sink) {
                // The first call sends a comment line at once, so the client sees the connection
                // open before any event exists. Event stream clients ignore lines that start with
                // a colon.
                if (!*started) {
                    *started = true;
                    static const std::string hello = ": connected\n\n";
                    return sink.write(hello.data(), hello.size());
                }
                std::string out;
                // When idle, a comment line goes out instead of an event. That write also reveals
                // a client that has gone, because a failed write returns false and ends the
                // response.
                const EventHub::Wait result = events.next(*stream, keepAlive, out);
                if (result == EventHub::Wait::Idle)
                    out = ": keep-alive\n\n";
                if (!out.empty() && !sink.write(out.data(), out.size()))
                    return false;
                // Tested after the write, so text delivered together with Finished still reaches
                // the client.
                if (result == EventHub::Wait::Finished)
                    sink.done();
                return true;
            },
            [this, stream](bool) { events.close(stream); });
    });
}
