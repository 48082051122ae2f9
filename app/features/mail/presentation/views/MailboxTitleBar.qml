// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kestrim.Ui
import Kestrim.App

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
        Row {
            id: brand
            Layout.leftMargin: 4
            Layout.fillWidth: bar.narrow
            Layout.minimumWidth: 0
            Layout.maximumWidth: implicitWidth
            spacing: 8
            clip: true

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "mail"
                size: 24
                color: Theme.primary
            }
            Label {
                id: productName
                objectName: "title"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, Math.max(0, brand.width - 32))
                text: "Kestrim Mail"
                textStyle: Theme.titleLarge
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Label {
                objectName: "title-folder"
                visible: bar.narrow && bar.folderLabel !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, Math.max(0, brand.width - 32 - productName.width - 8))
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
            objectName: "reading-pane"
            visible: bar.showsReadingPaneButton
            icon.name: bar.readingPaneOn ? "outlined/view_agenda" : "outlined/vertical_split"
            tooltip: bar.readingPaneOn ? "Abrir mensagens no lugar da lista" : "Abrir mensagens ao lado da lista"
            Accessible.name: tooltip
            onClicked: bar.readingPaneClicked()
        }
        // Made from its file, so the title bar does not depend on every piece of the accounts module.
        Loader {
            id: switcher
            objectName: "mailbox-switcher"
            active: bar.hasSwitcher
            visible: active && item !== null
            Layout.maximumWidth: bar.narrow ? 180 : 360
            Component.onCompleted: setSource("qrc:/qt/qml/Kestrim/Accounts/MailboxSwitcherButton.qml", {})
            Binding {
                target: switcher.item
                when: switcher.item !== null
                property: "spaces"
                value: bar.accounts ? bar.accounts.spaces : []
            }
            Binding {
                target: switcher.item
                when: switcher.item !== null
                property: "mailbox"
                value: bar.address
            }
            Binding {
                target: switcher.item
                when: switcher.item !== null
                property: "compact"
                value: bar.narrow
            }
            Connections {
                target: switcher.item
                ignoreUnknownSignals: true
                function onMailboxChosen(email) { bar.accounts.selectMailbox(email); }
                function onManage() { bar.manageAccounts(); }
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
            ToolTip {
                text: "Um produto Dovanel"
                visible: symbolHover.hovered
            }
        }
    }
}
