// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/compose/domain/entities/compose_mode.h"
#include "features/compose/domain/entities/draft.h"

#include <QMap>
#include <QString>

#include <optional>

/** `held`: handed to the outbox, which sends it after the undo delay. */
enum class ComposeStatus { editing, sending, sent, held };

/** @brief One compose session: the draft, the typed text not yet turned into recipients, sending. */
struct ComposeState {
    Draft draft;
    /** Per recipient field, the typed text that is not a recipient yet; a missing key means empty. */
    QMap<RecipientKind, QString> pending;
    bool showCcBcc = false;
    ComposeStatus status = ComposeStatus::editing;
    /** Shown above the form's buttons. */
    std::optional<QString> error;
    /** The last send failed because the session is no longer authorised. */
    bool unauthorized = false;

    bool operator==(const ComposeState &) const = default;

    /** @brief The state a session opens with: copy fields shown when the draft already has copies. */
    [[nodiscard]] static ComposeState initial(Draft draft)
    {
        ComposeState state;
        state.showCcBcc = !draft.cc.isEmpty() || !draft.bcc.isEmpty();
        state.draft = std::move(draft);
        return state;
    }

    [[nodiscard]] QString pendingOf(RecipientKind kind) const { return pending.value(kind); }

    struct Changes {
        std::optional<Draft> draft = std::nullopt;
        std::optional<QMap<RecipientKind, QString>> pending = std::nullopt;
        std::optional<bool> showCcBcc = std::nullopt;
        std::optional<ComposeStatus> status = std::nullopt;
        std::optional<QString> error = std::nullopt;
        std::optional<bool> unauthorized = std::nullopt;
        /** Sets `error` to none whatever else is given. */
        bool clearError = false;
    };
    [[nodiscard]] ComposeState copyWith(const Changes &changes) const
    {
        ComposeState copy = *this;
        if (changes.draft)
            copy.draft = *changes.draft;
        if (changes.pending)
            copy.pending = *changes.pending;
        if (changes.showCcBcc)
            copy.showCcBcc = *changes.showCcBcc;
        if (changes.status)
            copy.status = *changes.status;
        if (changes.error)
            copy.error = *changes.error;
        if (changes.unauthorized)
            copy.unauthorized = *changes.unauthorized;
        if (changes.clearError)
            copy.error.reset();
        return copy;
    }
};
