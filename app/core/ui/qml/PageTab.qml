import QtQuick
import Kestrim.Ui

// One tab of a tab bar: reads as a page tab to a screen reader (selected while `selected`) and acts
// as a button would: a click, Space, Enter and a screen reader's press all emit clicked(). It is a
// plain item, not a Qt Quick Controls button, because Qt 6.4 gives every control the role its C++
// type fixes (a tab button reads as a push button). A click never takes the focus, so the focus
// (and its ring, `visualFocus`) only comes from the keyboard. Children are the tab's look.
Item {
    id: control

    property bool selected: false
    property string name: ""
    readonly property bool hovered: hover.hovered
    readonly property bool down: tap.pressed || keyDown
    readonly property bool visualFocus: activeFocus
    property bool keyDown: false

    signal clicked()

    implicitHeight: 48
    activeFocusOnTab: enabled
    Accessible.role: Accessible.PageTab
    Accessible.name: name
    Accessible.focusable: true
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: control.clicked()

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            if (!event.isAutoRepeat)
                control.keyDown = true;
            event.accepted = true;
        }
    }
    Keys.onReleased: (event) => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true;
            if (!event.isAutoRepeat && control.keyDown) {
                control.keyDown = false;
                control.clicked();
            }
        }
    }
    onActiveFocusChanged: if (!activeFocus) keyDown = false

    HoverHandler {
        id: hover
        enabled: control.enabled
    }
    TapHandler {
        id: tap
        enabled: control.enabled
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: control.clicked()
    }
}
