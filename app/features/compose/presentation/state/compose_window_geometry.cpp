// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/compose/presentation/state/compose_window_geometry.h"

#include <algorithm>

namespace {
using L = ComposeWindowLimits;
} // namespace

bool composeOpensInWindow(bool hostFound, qreal mainWindowWidth)
{
    // The limit itself counts as wide: 840 opens the window, 839 does not.
    return hostFound && mainWindowWidth >= L::wideMainWindow;
}

QSizeF maxDockedSize(qreal viewWidth, qreal viewHeight)
{
    // The floors keep each upper bound at or above its minimum, which `std::clamp` requires in the
    // callers. A 420-wide view gives 400, not 372.
    return {std::max(viewWidth - 48.0, L::minWidth), std::max(viewHeight - 24.0, L::minHeight)};
}

ComposeBox dockedComposeBox(qreal viewWidth, qreal viewHeight, qreal wantedWidth, qreal wantedHeight)
{
    const QSizeF largest = maxDockedSize(viewWidth, viewHeight);
    ComposeBox box;
    box.width = std::clamp(wantedWidth, L::minWidth, largest.width());
    box.height = std::clamp(wantedHeight, L::minHeight, largest.height());
    // Uses the clamped size: a 1000 by 700 view with 560 by 640 wanted puts the box at x 416, y
    // 60, with a form 592 high.
    box.x = viewWidth - L::rightMargin - box.width;
    box.y = viewHeight - box.height;
    box.formHeight = box.height - L::titleAllowance;
    return box;
}

ComposeBox maximizedComposeBox(qreal viewWidth, qreal viewHeight)
{
    ComposeBox box;
    // A 1000-wide view gives 904; a 1400-wide one stops at 1100, leaving x at 150.
    box.width = std::clamp(viewWidth - 96.0, L::minWidth, L::maxMaximizedWidth);
    box.height = std::clamp(viewHeight - 64.0, L::minHeight, L::maxMaximizedHeight);
    box.x = (viewWidth - box.width) / 2;
    box.y = (viewHeight - box.height) / 2;
    box.formHeight = box.height - L::titleAllowance;
    return box;
}

QSizeF dragResized(ComposeGrip grip, QSizeF shown, qreal dx, qreal dy, qreal viewWidth, qreal viewHeight)
{
    const QSizeF largest = maxDockedSize(viewWidth, viewHeight);
    QSizeF size = shown;
    // Upward movement is negative, so dy of -30 turns 640 into 670 if the view allows it. The
    // corner grip passes both tests.
    if (grip == ComposeGrip::top || grip == ComposeGrip::corner)
        size.setHeight(std::clamp(shown.height() - dy, L::minHeight, largest.height()));
    if (grip == ComposeGrip::left || grip == ComposeGrip::corner)
        size.setWidth(std::clamp(shown.width() - dx, L::minWidth, largest.width()));
    return size;
}
