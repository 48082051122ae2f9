// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// An invisible grip on an edge of the docked compose window. A drag reports, at each step, how
// far the pointer is from the edge it grabbed, so a window held at its size limit only follows
// again once the pointer comes back to its edge.
MouseArea {
    id: grip

    /** The window being resized (its position moves as it grows). */
    property Item window: null
    property bool horizontal: false
    property bool vertical: false

    /** (dx, dy): the edge should move by this much. */
    signal dragged(real dx, real dy)

    property point _grab: Qt.point(0, 0)

    hoverEnabled: true
    preventStealing: true
    acceptedButtons: Qt.LeftButton
    cursorShape: horizontal && vertical ? Qt.SizeFDiagCursor : horizontal ? Qt.SizeHorCursor : Qt.SizeVerCursor

    onPressed: (mouse) => {
        _grab = grip.mapToItem(window, mouse.x, mouse.y)
    }
    onPositionChanged: (mouse) => {
        if (!pressed || !window || !window.parent)
            return
        const p = grip.mapToItem(window.parent, mouse.x, mouse.y)
        const dx = horizontal ? p.x - _grab.x - window.x : 0
        const dy = vertical ? p.y - _grab.y - window.y : 0
        if (dx !== 0 || dy !== 0)
            dragged(dx, dy)
    }
}
