// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/cubit.h"
#include "features/compose/presentation/state/compose_host_state.h"
#include "features/compose/presentation/state/compose_window_geometry.h"

#include <QRectF>
#include <QString>
#include <QVariant>

/**
 * @brief Keeps the one compose window of a mailbox view: whether it is open with which opening
 * draft, minimised or maximised, and the docked size the user last gave.
 *
 * The user's edits live in the session's ComposeCubit, not here.
 */
class ComposeHostCubit : public Cubit<ComposeHostState>
{
    Q_OBJECT
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY stateChanged)
    /** The opening draft (a Draft, or the StoredDraft it continues, in a QVariant) for the session; invalid when closed. */
    Q_PROPERTY(QVariant draft READ draftValue NOTIFY stateChanged)
    /** A new number makes a new session; switching layouts keeps it. */
    Q_PROPERTY(int sessionId READ sessionId NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(bool minimized READ minimized NOTIFY stateChanged)
    Q_PROPERTY(bool maximized READ maximized NOTIFY stateChanged)
    Q_PROPERTY(qreal wantedWidth READ wantedWidth NOTIFY stateChanged)
    Q_PROPERTY(qreal wantedHeight READ wantedHeight NOTIFY stateChanged)
    Q_PROPERTY(QString busyNotice READ busyNotice CONSTANT)
    Q_PROPERTY(QString sentNotice READ sentNotice CONSTANT)
public:
    static inline const QString busyText = QStringLiteral("Termine ou feche a mensagem que você está escrevendo.");
    static inline const QString sentText = QStringLiteral("Mensagem enviada");

    explicit ComposeHostCubit(QObject *parent = nullptr);

    /** @brief Opens a window for the draft; with one already open, only shows it again and gives false. */
    bool open(Draft draft);
    /** @brief `open` for a kept draft: the window's session continues it. */
    bool resume(StoredDraft stored);
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void toggleMinimized();
    Q_INVOKABLE void toggleMaximized();
    Q_INVOKABLE void resize(qreal width, qreal height);

    // For views.
    /** @brief `open` with a Draft or `resume` with a StoredDraft held in a QVariant; false (and nothing opens) for anything else. */
    Q_INVOKABLE bool openDraft(const QVariant &draft);
    Q_INVOKABLE bool openNewMessage() { return open(Draft::empty()); }
    /** @brief Whether a compose request from a main window this wide opens here rather than as a page. */
    Q_INVOKABLE bool opensInWindow(qreal mainWindowWidth) const { return composeOpensInWindow(true, mainWindowWidth); }
    /** @brief The docked window in a view of this size; the view passes `wantedWidth`/`wantedHeight` so its binding follows them. */
    Q_INVOKABLE QRectF dockedBox(qreal viewWidth, qreal viewHeight, qreal wantedWidth, qreal wantedHeight) const;
    Q_INVOKABLE QRectF maximizedBox(qreal viewWidth, qreal viewHeight) const;
    /** @brief The form's height in a window of this height. */
    Q_INVOKABLE qreal formHeight(qreal windowHeight) const
    {
        return windowHeight - ComposeWindowLimits::titleAllowance;
    }
    /** @brief One drag step of a grip (0 top, 1 left, 2 corner): resizes from the size shown now. */
    Q_INVOKABLE void dragGrip(int grip, qreal dx, qreal dy, qreal viewWidth, qreal viewHeight);

    [[nodiscard]] bool isOpen() const { return state().draft.has_value(); }
    [[nodiscard]] QVariant draftValue() const;
    [[nodiscard]] int sessionId() const { return state().id; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] bool minimized() const { return state().minimized; }
    [[nodiscard]] bool maximized() const { return state().maximized; }
    [[nodiscard]] qreal wantedWidth() const { return state().width; }
    [[nodiscard]] qreal wantedHeight() const { return state().height; }
    [[nodiscard]] QString busyNotice() const { return busyText; }
    [[nodiscard]] QString sentNotice() const { return sentText; }
};
