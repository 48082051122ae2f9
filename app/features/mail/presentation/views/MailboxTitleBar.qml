// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrim.Ui
import Kestrim.App
import Kestrim.Accounts

// The mailbox screen's title bar: the menu button, the product name (with the open folder when
// narrow), the slot for the search field (wide), the reading-pane button (from 1100), the mailbox
// switcher or the address, and the brand symbol.
Rectangle {
    id: bar

    property bool narrow: false
    property bool showsReadingPaneButton: false
    property bool menuPinned: true
    property bool readingPaneOn: false
    property string folderLabel: ""
    property string address: ""
    property var accounts: null
    // Where the search field sits in the wide layouts.
    readonly property alias searchSlot: searchSlot

    readonly property bool hasSwitcher: accounts !== null && accounts !== undefined && accounts.hasAccount === true
                                        && (accounts.spaceId || "") !== ""

    signal menuClicked()
    signal readingPaneClicked()
    signal commandsClicked()
    signal manageAccounts()

    implicitHeight: 64
    color: Theme.surface
    Accessible.role: Accessible.ToolBar
    Accessible.name: "Kestrim Mail"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 12
        spacing: 4

        IconButton {
            objectName: "menu-button"
            icon.name: "menu"
            tooltip: bar.narrow ? "Menu" : bar.menuPinned ? "Recolher menu" : "Fixar menu"
            Accessible.name: tooltip
            onClicked: bar.menuClicked()
        }
        Icon {
            Layout.leftMargin: 4
            name: "mail"
            size: 24
            color: Theme.primary
        }
        // In the narrow layout the name and the folder share what room there is, each cut with an
        // ellipsis when short of it; the shorter one keeps its whole width.
        Item {
            id: titleBox
            readonly property bool folderShown: bar.narrow && bar.folderLabel !== ""
            readonly property real gap: folderShown ? 8 : 0
            readonly property real nameWanted: productName.implicitWidth
            readonly property real folderWanted: folderShown ? folderTitle.implicitWidth : 0
            readonly property real room: Math.max(0, width - gap)
            readonly property real nameWidth: {
                if (nameWanted + folderWanted <= room)
                    return nameWanted;
                const half = room / 2;
                if (nameWanted <= half)
                    return nameWanted;
                return folderWanted <= half ? room - folderWanted : half;
            }
            Layout.leftMargin: 4
            Layout.fillWidth: bar.narrow
            Layout.preferredWidth: nameWanted + gap + folderWanted
            Layout.minimumWidth: 0
            implicitHeight: productName.implicitHeight

            Label {
                id: productName
                objectName: "title"
                width: titleBox.nameWidth
                anchors.verticalCenter: parent.verticalCenter
                text: "Kestrim Mail"
                textStyle: Theme.titleLarge
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Label {
                id: folderTitle
                objectName: "title-folder"
                visible: titleBox.folderShown
                x: productName.width + titleBox.gap
                width: Math.min(implicitWidth, titleBox.room - productName.width)
                anchors.verticalCenter: parent.verticalCenter
                text: "· " + bar.folderLabel
                textStyle: Theme.titleLarge
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Item {
            id: searchSlot
            objectName: "title-search-slot"
            visible: !bar.narrow
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 8
            Layout.preferredHeight: 40
        }
        IconButton {
            objectName: "command-palette-button"
            icon.name: "filled/keyboard"
            tooltip: "Comandos (Ctrl+K)"
            Accessible.name: "Comandos"
            onClicked: bar.commandsClicked()
        }
        IconButton {
            objectName: "reading-pane"
            visible: bar.showsReadingPaneButton
            icon.name: bar.readingPaneOn ? "outlined/view_agenda" : "outlined/vertical_split"
            tooltip: bar.readingPaneOn ? "Abrir mensagens no lugar da lista" : "Abrir mensagens ao lado da lista"
            Accessible.name: tooltip
            onClicked: bar.readingPaneClicked()
        }
        Slot {
            id: switcher
            objectName: "mailbox-switcher"
            active: bar.hasSwitcher
            visible: active
            Layout.maximumWidth: bar.narrow ? 180 : 360
            sourceComponent: MailboxSwitcherButton {
                spaces: bar.accounts.spaces
                mailbox: bar.address
                compact: bar.narrow
                onMailboxChosen: (email) => bar.accounts.selectMailbox(email)
                onManage: bar.manageAccounts()
            }
        }
        Label {
            objectName: "mailbox-address"
            visible: !bar.narrow && !switcher.visible
            Layout.maximumWidth: 280
            text: bar.address
            textStyle: Theme.bodySmall
            color: Theme.onSurfaceVariant
            elide: Text.ElideMiddle
        }
        KestrimSymbol {
            id: symbol
            Layout.leftMargin: 8
            size: 28
            HoverHandler {
                id: symbolHover
            }
            LazyToolTip {
                text: "Um produto Dovanel"
                shown: symbolHover.hovered
            }
        }
    }
}
