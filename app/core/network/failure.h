// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

/**
 * @brief The client's one error type, thrown by value.
 *
 * `message` is shown to the user unchanged; `unauthorized` means the service answered 401 and the
 * session is over (for requests with a session: its renewal was refused), so the session must end;
 * `code` is the service's machine-readable error code when it sent one.
 */
struct Failure {
    Failure() = default;
    Failure(QString message_, bool unauthorized_ = false, std::optional<QString> code_ = std::nullopt)
        : message(std::move(message_))
        , unauthorized(unauthorized_)
        , code(std::move(code_))
    {
    }

    QString message;
    bool unauthorized = false;
    std::optional<QString> code;

    bool operator==(const Failure &) const = default;
};

namespace failure_text {
inline const QString offline = QStringLiteral("Sem conexão com o servidor.");
inline const QString eventsDropped = QStringLiteral("Conexão de eventos caiu.");
inline const QString badAnswer = QStringLiteral("Resposta inválida do servidor.");
} // namespace failure_text
