// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kestrim.Ui
import Kestrim.Accounts

// The title bar's mailbox switcher: the open space's colour, icon and name (and the address when
// there is room), with a menu of every space's mailboxes and the way to manage them.
T.AbstractButton {
    id: button

    /** Every space of the account, as the accounts holder gives them. */
    property var spaces: []
    /** The open mailbox's address. */
    property string mailbox: ""
    property bool compact: false

    signal mailboxChosen(string email)
    signal manage()

    readonly property var space: {
        for (let i = 0; i < spaces.length; ++i) {
            const boxes = spaces[i].mailboxes || []
            for (let j = 0; j < boxes.length; ++j) {
                if (boxes[j].email === mailbox)
                    return spaces[i]
            }
        }
        return null
    }
    readonly property color tint: space ? Spaces.spaceColor(space) : Theme.primary
    readonly property string label: !space ? mailbox : compact ? space.name : space.name + " · " + mailbox

    objectName: "current-space"
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    leftPadding: 10
    rightPadding: 10
    topPadding: 6
    bottomPadding: 6
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: "Trocar de caixa: " + label
    Accessible.onPressAction: clicked()

    LazyToolTip {
        shown: button.hovered && !menu.visible
        text: "Trocar de caixa"
        delay: 500
    }

    onClicked: menu.visible ? menu.close() : menu.open()

    background: Rectangle {
        radius: 20
        color: Qt.rgba(button.tint.r, button.tint.g, button.tint.b, 0.12)
        border.width: 1
        border.color: button.tint
        StateLayer {
            anchors.fill: parent
            radius: parent.radius
            baseColor: button.tint
            hovered: button.hovered
            pressed: button.down
            focused: button.visualFocus
        }
    }
    contentItem: Row {
        spacing: 6
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.space ? Spaces.spaceIcon(button.space.icon) : "mail"
            size: 18
            color: button.tint
        }
        Text {
            id: labelText
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 360)
            text: button.label
            font: Theme.labelLarge
            color: Theme.onSurface
            elide: Text.ElideRight
        }
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow_drop_down"
            size: 20
            color: button.tint
        }
    }

    Menu {
        id: menu
        objectName: "current-space-menu"
        y: button.height + 4
        maximumWidth: 360
        onAboutToShow: button.fillMenu()
    }

    Component {
        id: headerEntry
        MenuHeader {
            height: 32
            textColor: color
            font.weight: Font.DemiBold
            property color color
        }
    }
    Component {
        id: mailboxEntry
        MenuItem {
            property string email
            property string provider
            text: provider === "gmail" ? email + "  Gmail" : email
            icon.name: email === button.mailbox ? "check" : "mail"
            icon.width: 18
            icon.height: 18
            onTriggered: button.mailboxChosen(email)
        }
    }
    Component {
        id: noneEntry
        MenuItem {
            enabled: false
            leftPadding: 20
            text: "Nenhuma caixa"
        }
    }
    Component {
        id: dividerEntry
        MenuDivider {}
    }
    Component {
        id: manageEntry
        MenuItem {
            objectName: "switch-_manage"
            text: "Contas e espaços"
            icon.name: "manage_accounts"
            icon.width: 18
            icon.height: 18
            onTriggered: button.manage()
        }
    }

    function fillMenu() {
        while (menu.count > 0)
            menu.takeItem(0).destroy()
        for (let i = 0; i < spaces.length; ++i) {
            const s = spaces[i]
            const tint = Spaces.spaceColor(s)
            menu.addItem(headerEntry.createObject(null, {
                text: s.name, "icon.name": Spaces.spaceIcon(s.icon), "icon.color": tint, color: tint }))
            const boxes = s.mailboxes || []
            if (boxes.length === 0)
                menu.addItem(noneEntry.createObject(null))
            for (let j = 0; j < boxes.length; ++j) {
                menu.addItem(mailboxEntry.createObject(null, {
                    objectName: "switch-" + boxes[j].email, email: boxes[j].email, provider: boxes[j].provider || "" }))
            }
        }
        menu.addItem(dividerEntry.createObject(null))
        menu.addItem(manageEntry.createObject(null))
    }
}
