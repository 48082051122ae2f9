// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T
import Kestrim.Ui
import Kestrim.Accounts

// One space in the narrow menu: a 40 px circle with the space's icon, ringed when open.
T.AbstractButton {
    id: dot

    /** The space as the accounts holder gives it (id, name, color, icon, …). */
    property var space: ({})
    property bool selected: false
    readonly property color spaceColor: Spaces.spaceColor(space)

    objectName: "space-dot-" + (space.name || "")
    implicitWidth: 48
    implicitHeight: 48
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.RadioButton
    Accessible.name: space.name || ""
    Accessible.checkable: true
    Accessible.checked: selected
    // Qt 6.4 takes a button's checked state from the button itself: say it as selected.
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: clicked()

    // The kit's tooltip: a space's name is shown as plain text, never as markup.
    LazyToolTip {
        shown: dot.hovered || dot.visualFocus
        text: dot.space.name || ""
        delay: 500
    }

    background: Rectangle {
        // The touch area is round, a little larger than the dot.
        anchors.centerIn: parent
        width: 48
        height: 48
        radius: 24
        color: dot.pressed ? Qt.rgba(dot.spaceColor.r, dot.spaceColor.g, dot.spaceColor.b, 0.12)
             : dot.hovered || dot.visualFocus ? Qt.rgba(dot.spaceColor.r, dot.spaceColor.g, dot.spaceColor.b, 0.08)
             : "transparent"
    }
    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            width: 40
            height: 40
            radius: 20
            color: dot.selected ? Qt.rgba(dot.spaceColor.r, dot.spaceColor.g, dot.spaceColor.b, 0.22) : "transparent"
            border.width: 2
            border.color: dot.selected ? dot.spaceColor : "transparent"
            Icon {
                anchors.centerIn: parent
                name: Spaces.spaceIcon(dot.space.icon || "")
                size: 20
                color: dot.spaceColor
                Accessible.ignored: true
            }
        }
    }
}
