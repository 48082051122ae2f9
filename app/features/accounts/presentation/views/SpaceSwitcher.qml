// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrim.Ui
import Kestrim.Accounts

// The spaces and the open space's mailboxes at the top of the folder menu: chips and mailbox tiles
// when wide, a column of dots when drawn as a rail.
Item {
    id: switcher

    /** Every space of the account, as the accounts holder gives them. */
    property var spaces: []
    /** The open space's id; empty when none. */
    property string spaceId: ""
    /** The open mailbox's address; empty when none. */
    property string mailbox: ""
    property bool expanded: true

    signal spaceChosen(string id)
    signal mailboxChosen(string email)

    readonly property var openSpace: {
        for (let i = 0; i < spaces.length; ++i) {
            if (spaces[i].id === spaceId)
                return spaces[i]
        }
        return null
    }
    readonly property color openColor: openSpace ? Spaces.spaceColor(openSpace) : Theme.primary

    objectName: "space-switcher"
    implicitWidth: expanded ? wide.implicitWidth : narrow.implicitWidth
    implicitHeight: expanded ? wide.implicitHeight : narrow.implicitHeight

    ColumnLayout {
        id: wide
        visible: switcher.expanded
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 4

        Flow {
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: switcher.spaces
                delegate: SelectableChip {
                    required property var modelData
                    readonly property color tint: Spaces.spaceColor(modelData)
                    objectName: "space-" + modelData.name
                    text: modelData.name
                    icon.name: Spaces.spaceIcon(modelData.icon)
                    iconColor: tint
                    selected: modelData.id === switcher.spaceId
                    selectedFill: Qt.rgba(tint.r, tint.g, tint.b, 0.22)
                    selectedOutline: tint
                    onClicked: switcher.spaceChosen(modelData.id)
                }
            }
        }
        // A plain column holds the tiles that come and go with the space: Qt 6.4's layouts can lay
        // out a child a repeater has just destroyed (this menu's width animates).
        Column {
            id: tiles
            spacing: 4
            Layout.fillWidth: true
            Repeater {
                model: switcher.openSpace && switcher.openSpace.mailboxes.length >= 2 ? switcher.openSpace.mailboxes : []
                delegate: MailboxTile {
                    required property var modelData
                    width: tiles.width
                    email: modelData.email
                    tint: switcher.openColor
                    selected: modelData.email === switcher.mailbox
                    onClicked: switcher.mailboxChosen(modelData.email)
                }
            }
        }
        Divider {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 4
        }
    }

    Column {
        id: narrow
        visible: !switcher.expanded
        anchors.horizontalCenter: parent.horizontalCenter
        Repeater {
            model: switcher.spaces
            delegate: Item {
                required property var modelData
                width: dotButton.implicitWidth
                height: dotButton.implicitHeight + 4
                SpaceDot {
                    id: dotButton
                    y: 2
                    space: parent.modelData
                    selected: parent.modelData.id === switcher.spaceId
                    onClicked: switcher.spaceChosen(parent.modelData.id)
                }
            }
        }
        Divider {
            width: 56
        }
    }
}
