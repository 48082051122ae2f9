// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/compose/data/repositories/compose_repository_impl.h"

#include "core/network/endpoints.h"
#include "core/network/failure.h"

namespace {

Json addressList(const QList<Address> &addresses)
{
    // Created as an explicit array so that an empty recipient list is sent as [] and not as null.
    Json list = Json::array();
    for (const Address &a : addresses) {
        Json entry = Json::object();
        entry["name"] = json::str(a.name);
        entry["email"] = json::str(a.email);
        list.push_back(std::move(entry));
    }
    return list;
}

Json refJson(const MessageRef &ref)
{
    Json out = Json::object();
    out["folder"] = json::str(ref.folder);
    out["uid"] = ref.uid;
    return out;
}

QCoro::Task<QString> readMessageId(QCoro::Task<HttpResponse> request)
{
    // Not wrapped in a try, so a Failure from the request itself reaches the caller; only the
    // reading of the answer is lenient.
    const HttpResponse response = co_await std::move(request);
    // A success status means the message has gone out whatever the body holds (even text that is
    // not a JSON object), so an odd answer must not turn into an error that invites sending it twice.
    const std::optional<Json> answer = json::parse(response.body);
    // An empty result therefore means the message was sent but its id is not known.
    if (!answer || !answer->is_object())
        co_return QString();
    const auto it = answer->find("message_id");
    if (it == answer->end() || !it->is_string())
        co_return QString();
    co_return json::qstr(it->get_ref<const std::string &>());
}

} // namespace

ComposeRepositoryImpl::ComposeRepositoryImpl(EngineHttp *http)
    : m_http(http)
{
}

Json ComposeRepositoryImpl::body(const Draft &draft)
{
    Json out = Json::object();
    out["to"] = addressList(draft.to);
    out["cc"] = addressList(draft.cc);
    out["bcc"] = addressList(draft.bcc);
    out["subject"] = json::str(draft.subject);
    out["text"] = json::str(draft.text);
    Json attachments = Json::array();
    for (const OutgoingAttachment &a : draft.attachments) {
        Json entry = Json::object();
        entry["filename"] = json::str(a.filename);
        entry["content_type"] = json::str(a.contentType);
        // JSON strings cannot carry raw bytes, so the content travels as base64, which turns every
        // 3 bytes into 4 characters: a 3 MB file adds about 4 MB to the body.
        const QByteArray data = a.bytes.toBase64();
        entry["data"] = std::string(data.constData(), static_cast<size_t>(data.size()));
        attachments.push_back(std::move(entry));
    }
    out["attachments"] = std::move(attachments);
    // The reference goes under one key at most, chosen by the mode; in other modes it is left out
    // even when set.
    if (draft.ref) {
        if (draft.mode == ComposeMode::reply || draft.mode == ComposeMode::replyAll)
            out["reply_to"] = refJson(*draft.ref);
        else if (draft.mode == ComposeMode::forward)
            out["forward"] = refJson(*draft.ref);
    }
    return out;
}

QCoro::Task<QString> ComposeRepositoryImpl::send(Draft draft)
{
    // This is a plain function that returns the task of readMessageId, not a coroutine, so this
    // Failure is thrown at the call itself and not when the task is awaited.
    if (!m_http)
        throw Failure{failure_text::offline};
    Query query;
    // Without a sender the mailbox parameter is omitted, not sent empty.
    if (draft.from)
        query.append({QStringLiteral("mailbox"), *draft.from});
    return readMessageId(
        m_http->send("POST", endpoints::send, std::move(query), body(draft), EngineHttp::transferTimeout));
}
