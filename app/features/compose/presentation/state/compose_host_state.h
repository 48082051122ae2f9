// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/compose/domain/entities/draft.h"
#include "features/compose/domain/entities/stored_draft.h"

#include <QtGlobal>

#include <optional>

/** @brief The one compose window over a mailbox view: its opening draft, session number and size. */
struct ComposeHostState {
    /** The draft the open window started with; none when no window is open. */
    std::optional<Draft> draft;
    /** Raised each time a window opens, so the view makes a fresh session. */
    int id = 0;
    bool minimized = false;
    bool maximized = false;
    /** The docked window's wanted size; it outlives the window. */
    qreal width = 560.0;
    qreal height = 640.0;
    /** The kept draft the open window continues; none for a fresh one. */
    std::optional<StoredDraft> stored;

    bool operator==(const ComposeHostState &) const = default;

    struct Changes {
        /** Outer: given or not; inner none closes the window. */
        std::optional<std::optional<Draft>> draft = std::nullopt;
        std::optional<std::optional<StoredDraft>> stored = std::nullopt;
        std::optional<int> id = std::nullopt;
        std::optional<bool> minimized = std::nullopt;
        std::optional<bool> maximized = std::nullopt;
        std::optional<qreal> width = std::nullopt;
        std::optional<qreal> height = std::nullopt;
    };
    [[nodiscard]] ComposeHostState copyWith(const Changes &changes) const
    {
        ComposeHostState copy = *this;
        if (changes.draft)
            copy.draft = *changes.draft;
        if (changes.stored)
            copy.stored = *changes.stored;
        if (changes.id)
            copy.id = *changes.id;
        if (changes.minimized)
            copy.minimized = *changes.minimized;
        if (changes.maximized)
            copy.maximized = *changes.maximized;
        if (changes.width)
            copy.width = *changes.width;
        if (changes.height)
            copy.height = *changes.height;
        return copy;
    }
};
