// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T
import Kestrim.Ui

// One mailbox of the open space in the wide menu: a stadium row with an initial and the address.
T.AbstractButton {
    id: tile

    property string email: ""
    property color tint: Theme.primary
    property bool selected: false

    objectName: "mailbox-tile-" + email
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    leftPadding: 8
    rightPadding: 8
    topPadding: 6
    bottomPadding: 6
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.role: Accessible.RadioButton
    Accessible.name: email
    Accessible.checkable: true
    Accessible.checked: selected
    // Qt 6.4 takes a button's checked state from the button itself: say it as selected.
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: clicked()

    background: Rectangle {
        radius: height / 2
        color: tile.selected ? Theme.secondaryContainer : "transparent"
        Behavior on color { ColorAnimation { duration: 200 } }
        StateLayer {
            anchors.fill: parent
            radius: parent.radius
            baseColor: Theme.onSurface
            hovered: tile.hovered
            pressed: tile.down
            focused: tile.visualFocus
        }
    }
    contentItem: Row {
        spacing: 10
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            radius: 12
            color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.2)
            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: tile.email.length > 0 ? tile.email.charAt(0).toUpperCase() : ""
                font.family: Theme.bodyMedium.family
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: tile.tint
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: tile.availableWidth - 34
            text: tile.email
            font.family: Theme.bodyMedium.family
            font.pixelSize: Theme.bodyMedium.pixelSize
            font.weight: tile.selected ? Font.DemiBold : Font.Normal
            color: Theme.onSurface
            elide: Text.ElideRight
        }
    }
}
