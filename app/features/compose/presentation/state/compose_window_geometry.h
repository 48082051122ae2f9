// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSizeF>
#include <QtGlobal>

/** @brief Sizes of the floating compose window, in logical pixels. */
struct ComposeWindowLimits {
    /** Narrower main windows open compose sessions as full pages. */
    static constexpr qreal wideMainWindow = 840.0;
    static constexpr qreal minWidth = 400.0;
    static constexpr qreal minHeight = 320.0;
    /** The form's box is the window height less this, whatever the title bar really takes. */
    static constexpr qreal titleAllowance = 48.0;
    /** Gap between the docked window and the view's right edge. */
    static constexpr qreal rightMargin = 24.0;
    static constexpr qreal maxMaximizedWidth = 1100.0;
    static constexpr qreal maxMaximizedHeight = 900.0;
};

/** @brief Where the window sits inside the view; y is for the full window (a minimised one keeps only its bar). */
struct ComposeBox {
    qreal x = 0;
    qreal y = 0;
    qreal width = 0;
    qreal height = 0;
    /** Height of the form under the title bar. */
    qreal formHeight = 0;

    bool operator==(const ComposeBox &) const = default;
};

/** @brief The drag handles of the docked window. */
enum class ComposeGrip { top, left, corner };

/** @brief Whether a compose request opens the floating window (else a full page). */
[[nodiscard]] bool composeOpensInWindow(bool hostFound, qreal mainWindowWidth);

/** @brief The largest docked size in a view: 48 narrower and 24 lower than it, never below the minimum. */
[[nodiscard]] QSizeF maxDockedSize(qreal viewWidth, qreal viewHeight);

/** @brief The docked window: the wanted size kept within bounds, 24 from the right, on the bottom edge. */
[[nodiscard]] ComposeBox dockedComposeBox(qreal viewWidth, qreal viewHeight, qreal wantedWidth, qreal wantedHeight);

/** @brief The maximised window, centred: 96 narrower and 64 lower than the view, within 400…1100 × 320…900. */
[[nodiscard]] ComposeBox maximizedComposeBox(qreal viewWidth, qreal viewHeight);

/**
 * @brief The docked size after dragging `grip` by (dx, dy) from the shown size; the window is
 * anchored at the lower right, so dragging up or left enlarges it.
 */
[[nodiscard]] QSizeF dragResized(ComposeGrip grip, QSizeF shown, qreal dx, qreal dy, qreal viewWidth, qreal viewHeight);
