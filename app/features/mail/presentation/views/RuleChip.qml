// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui

// A sender rule of a tab as an input chip whose delete button (reachable by Tab) takes the
// sender out of the tab.
Rectangle {
    id: chip

    property string sender: ""

    signal removeClicked()

    objectName: "rule-" + sender
    implicitWidth: row.implicitWidth + 12 + 4
    implicitHeight: 32
    radius: 8
    color: "transparent"
    border.width: 1
    border.color: Theme.outlineVariant
    Accessible.role: Accessible.StaticText
    Accessible.name: sender

    Row {
        id: row
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Label {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 360)
            text: chip.sender
            textStyle: Theme.labelLarge
            color: Theme.onSurfaceVariant
        }
        IconButton {
            objectName: "remove-rule-" + chip.sender
            anchors.verticalCenter: parent.verticalCenter
            padding: 4
            iconSize: 18
            implicitWidth: 28
            implicitHeight: 28
            icon.name: "close"
            tooltip: "Tirar desta aba"
            // Every chip has one: a screen reader hears which sender goes.
            Accessible.name: "Tirar " + chip.sender + " desta aba"
            onClicked: chip.removeClicked()
        }
    }
}
