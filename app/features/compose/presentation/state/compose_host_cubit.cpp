// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/compose/presentation/state/compose_host_cubit.h"

// Tracks the single open compose window as one immutable state: `copyWith` builds each change, so
// fields it isn't given carry over, and `emitState` publishes it. The window counts as open
// exactly while `draft` holds a value. `open` and `resume` fill it, `openDraft` picks between them
// by the type inside the QVariant, and `dismiss` empties it. The session number and size outlast a
// dismissal, so the next window gets a fresh number at the last size. Dragging runs through the
// geometry functions and ends in `resize`.
ComposeHostCubit::ComposeHostCubit(QObject *parent)
    : Cubit<ComposeHostState>(ComposeHostState{}, parent)
{
}

bool ComposeHostCubit::open(Draft draft)
{
    // An open window keeps its own draft: the one passed in is dropped, and `maximized` stays as
    // it was.
    if (state().draft) {
        emitState(state().copyWith({.minimized = false}));
        return false;
    }
    emitState(state().copyWith({.draft = std::optional<Draft>(std::move(draft)),
                                .stored = std::optional<StoredDraft>(),
                                .id = state().id + 1,
                                .minimized = false,
                                .maximized = false}));
    return true;
}

bool ComposeHostCubit::resume(StoredDraft stored)
{
    if (state().draft) {
        emitState(state().copyWith({.minimized = false}));
        return false;
    }
    Draft draft = stored.draft;
    emitState(state().copyWith({.draft = std::optional<Draft>(std::move(draft)),
                                .stored = std::optional<StoredDraft>(std::move(stored)),
                                .id = state().id + 1,
                                .minimized = false,
                                .maximized = false}));
    return true;
}

void ComposeHostCubit::dismiss()
{
    // An inner none tells `copyWith` to clear the field, while leaving the field out would keep
    // the old draft and so the open window.
    emitState(state().copyWith({.draft = std::optional<Draft>(),
                                .stored = std::optional<StoredDraft>(),
                                .minimized = false,
                                .maximized = false}));
}

void ComposeHostCubit::toggleMinimized()
{
    // Each toggle clears the other flag, so the two are never true together; with no draft the
    // result is false.
    emitState(state().copyWith({.minimized = !state().minimized && state().draft.has_value(), .maximized = false}));
}

void ComposeHostCubit::toggleMaximized()
{
    emitState(state().copyWith({.minimized = false, .maximized = !state().maximized && state().draft.has_value()}));
}

void ComposeHostCubit::resize(qreal width, qreal height)
{
    emitState(state().copyWith({.width = width, .height = height}));
}

bool ComposeHostCubit::openDraft(const QVariant &draft)
{
    // Tested before the Draft conversion so a stored draft keeps its identity.
    if (draft.metaType() == QMetaType::fromType<StoredDraft>())
        return resume(draft.value<StoredDraft>());
    if (!draft.canConvert<Draft>())
        return false;
    return open(draft.value<Draft>());
}

QRectF ComposeHostCubit::dockedBox(qreal viewWidth, qreal viewHeight, qreal wantedWidth, qreal wantedHeight) const
{
    const ComposeBox box = dockedComposeBox(viewWidth, viewHeight, wantedWidth, wantedHeight);
    return {box.x, box.y, box.width, box.height};
}

QRectF ComposeHostCubit::maximizedBox(qreal viewWidth, qreal viewHeight) const
{
    const ComposeBox box = maximizedComposeBox(viewWidth, viewHeight);
    return {box.x, box.y, box.width, box.height};
}

void ComposeHostCubit::dragGrip(int grip, qreal dx, qreal dy, qreal viewWidth, qreal viewHeight)
{
    // Views pass a plain int; `corner` must stay the last enumerator for this bound to hold.
    if (grip < 0 || grip > static_cast<int>(ComposeGrip::corner))
        return;
    // Starts from the clamped size, so the grip responds at once: with 900 wanted in an 800-wide
    // view, 752 is shown, and moving the left grip 10 to the right gives 742.
    const ComposeBox shown = dockedComposeBox(viewWidth, viewHeight, state().width, state().height);
    const QSizeF size = dragResized(static_cast<ComposeGrip>(grip), QSizeF(shown.width, shown.height), dx, dy,
                                    viewWidth, viewHeight);
    resize(size.width(), size.height());
}

QVariant ComposeHostCubit::draftValue() const
{
    if (state().stored)
        return QVariant::fromValue(*state().stored);
    return state().draft ? QVariant::fromValue(*state().draft) : QVariant();
}

QString ComposeHostCubit::title() const
{
    return state().draft ? composeModeTitle(state().draft->mode) : QString();
}
