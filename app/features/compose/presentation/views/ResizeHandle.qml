// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui

// An invisible grip on an edge of the docked compose window. A drag reports, at each step, how
// far the pointer is from the edge it grabbed, so a window held at its size limit only follows
// again once the pointer comes back to its edge. A `keyboard` grip is also a Tab stop, named for
// screen readers, whose arrow keys move its edges (Shift for bigger steps); a click never focuses it.
MouseArea {
    id: grip

    /** The window being resized (its position moves as it grows). */
    property Item window: null
    property bool horizontal: false
    property bool vertical: false
    property bool keyboard: false
    /** How far one arrow key press moves an edge; Shift moves it `bigStep`. */
    property real step: 16
    property real bigStep: 64

    /** (dx, dy): the edge should move by this much. */
    signal dragged(real dx, real dy)

    property point _grab: Qt.point(0, 0)

    hoverEnabled: true
    preventStealing: true
    acceptedButtons: Qt.LeftButton
    cursorShape: horizontal && vertical ? Qt.SizeFDiagCursor : horizontal ? Qt.SizeHorCursor : Qt.SizeVerCursor
    activeFocusOnTab: keyboard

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

    // The grip sits on the window's top and left edges: Left and Up grow it, Right and Down shrink it.
    Keys.onPressed: (event) => {
        const by = (event.modifiers & Qt.ShiftModifier) ? grip.bigStep : grip.step
        let dx = 0
        let dy = 0
        if (event.key === Qt.Key_Left && grip.horizontal)
            dx = -by
        else if (event.key === Qt.Key_Right && grip.horizontal)
            dx = by
        else if (event.key === Qt.Key_Up && grip.vertical)
            dy = -by
        else if (event.key === Qt.Key_Down && grip.vertical)
            dy = by
        else
            return
        event.accepted = true
        grip.dragged(dx, dy)
    }

    // The focus ring goes round the whole window (the grip is one of its children): its edges are
    // what the arrows move.
    Rectangle {
        objectName: "focusRing"
        visible: grip.keyboard && grip.activeFocus && !!grip.window
        x: -grip.x - 5
        y: -grip.y - 5
        width: grip.window ? grip.window.width + 10 : 0
        height: grip.window ? grip.window.height + 10 : 0
        radius: 17
        color: "transparent"
        border.width: 3
        border.color: Theme.secondary
    }
}
