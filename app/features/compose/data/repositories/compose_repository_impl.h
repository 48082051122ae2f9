// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/network/engine_http.h"
#include "core/network/json.h"
#include "features/compose/domain/repositories/compose_repository.h"

#include <QPointer>

/** @brief Sends drafts with POST /v1/send, naming the sending mailbox in the query. */
class ComposeRepositoryImpl final : public ComposeRepository
{
public:
    explicit ComposeRepositoryImpl(EngineHttp *http);

    QCoro::Task<QString> send(Draft draft) override;

    /**
     * @brief The request body: "to", "cc", "bcc", "subject", "text", "attachments" (Base64), then
     * "reply_to" for a reply or "forward" for a forward when the draft names its original.
     */
    [[nodiscard]] static Json body(const Draft &draft);

private:
    QPointer<EngineHttp> m_http;
};
