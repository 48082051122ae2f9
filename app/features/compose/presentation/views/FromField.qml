// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// The sender line: "De", then a drop-down of the open space's mailboxes when the sender may be
// changed, else the address as plain text.
Item {
    id: root

    /** The session's ComposeCubit: from, mailboxes, canChangeFrom, fromChanged(address). */
    property var compose: null
    readonly property string from: compose ? compose.from : ""
    readonly property bool choosable: compose ? compose.canChangeFrom : false

    implicitHeight: 48 + 1

    Text {
        id: label
        textFormat: Text.PlainText
        width: 48
        height: 48
        text: "De"
        font: Theme.bodyLarge
        color: Theme.onSurfaceVariant
        verticalAlignment: Text.AlignVCenter
        Accessible.ignored: true
    }

    DropDown {
        id: choice
        objectName: "compose-from"
        visible: root.choosable
        x: label.width
        width: root.width - label.width
        height: 48
        leftPadding: 0
        dense: true
        model: root.compose ? Array.from(root.compose.mailboxes) : []
        currentIndex: model ? model.indexOf(root.from) : -1
        // Flat on the form's line, with the hover, press and keyboard focus of any control.
        background: StateLayer {
            radius: 4
            ringOffset: 0
            hovered: choice.hovered
            pressed: choice.pressed
            focused: choice.visualFocus
        }
        Accessible.name: "De"
        onActivated: (index) => root.compose.fromChanged(model[index])

        contentItem: Text {
            textFormat: Text.PlainText
            text: choice.displayText
            font: choice.font
            color: Theme.onSurface
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
    }

    Text {
        objectName: "compose-from-text"
        textFormat: Text.PlainText
        visible: !root.choosable
        x: label.width
        width: root.width - label.width
        height: 48
        text: root.from
        font: Theme.bodyLarge
        color: Theme.onSurface
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: "De " + root.from
    }

    Divider {
        anchors.bottom: parent.bottom
        width: parent.width
    }
}
