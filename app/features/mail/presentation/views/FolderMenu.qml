// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// The navigation column of the mailbox screen: the space switcher (`header`, whose `expanded`
// follows the menu's `wide`), the compose button, the main folders with their unread counts,
// "Mais"/"Menos" for the less used folders, and the fixed entries. Expanded it is 256 wide, as a
// rail 72; the content turns wide only once 240 is really available, so a widening menu keeps
// the rail form until then.
Item {
    id: menu

    // Maps of name, role, label, unseen, main, in the order to list them.
    property var folders: []
    // The open folder's map; empty when none.
    property var current: ({})
    property bool expanded: true
    // In the drawer the menu fills what it is given instead of animating its own width.
    property bool fillsParent: false
    property Component header: null
    // Which optional entries exist.
    property bool hasAccounts: false
    property bool hasEnableTabs: false
    property bool hasToggle: false

    // The one piece of state of its own: whether the less used folders were asked for.
    property bool showMore: false

    readonly property bool wide: expanded && width >= 240
    readonly property var mainFolders: (folders || []).filter(f => f.main)
    readonly property var otherFolders: (folders || []).filter(f => !f.main)
    readonly property bool currentIsOther: current !== undefined && current !== null && current.name !== undefined
                                           && !current.main
    readonly property bool othersShown: showMore || currentIsOther

    signal folderSelected(var folder)
    signal compose()
    signal contacts()
    signal logout()
    signal accounts()
    signal enableTabs()
    signal toggle()

    function iconFor(role) {
        switch (role) {
        case "inbox": return "outlined/inbox";
        case "sent": return "outlined/send";
        case "drafts": return "outlined/drafts";
        case "junk": return "outlined/report";
        case "trash": return "delete_outline";
        case "archive": return "outlined/archive";
        case "flagged": return "star_outline";
        case "all": return "outlined/all_inbox";
        case "important": return "outlined/label_important";
        default: return "outlined/folder";
        }
    }

    function pressMore() {
        if (wide) {
            showMore = !othersShown;
        } else {
            if (hasToggle)
                toggle();
            showMore = true;
        }
    }

    implicitWidth: expanded ? 256 : 72
    width: fillsParent ? (parent ? parent.width : implicitWidth) : implicitWidth
    Behavior on width {
        enabled: !menu.fillsParent
        NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
    }
    clip: true
    Accessible.role: Accessible.List
    Accessible.name: "Pastas"

    Component {
        id: folderEntry
        FolderMenuItem {
            required property var modelData
            objectName: "folder-" + modelData.name
            width: column.width
            wide: menu.wide
            iconName: menu.iconFor(modelData.role)
            label: modelData.label
            count: modelData.unseen || 0
            selected: menu.current !== undefined && menu.current !== null && menu.current.name === modelData.name
            onClicked: menu.folderSelected(modelData)
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.height + 16
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            y: 8
            width: flick.width

            Slot {
                id: headerSlot
                objectName: "menuHeader"
                width: parent.width
                active: menu.header !== null
                sourceComponent: menu.header
            }
            // The header is drawn wide with the menu.
            Binding {
                target: headerSlot.item
                when: headerSlot.item !== null
                property: "expanded"
                value: menu.wide
            }

            Item {
                width: parent.width
                height: composeButton.height + 4 + 12
                TonalButton {
                    id: composeButton
                    objectName: "menu-compose"
                    visible: menu.wide
                    x: 8
                    y: 4
                    text: "Escrever"
                    icon.name: "edit"
                    Accessible.name: "Escrever"
                    onClicked: menu.compose()
                }
                IconButton {
                    objectName: "menu-compose-rail"
                    visible: !menu.wide
                    x: 12
                    y: 4
                    kind: IconButton.Tonal
                    icon.name: "edit"
                    tooltip: "Escrever"
                    Accessible.name: "Escrever"
                    onClicked: menu.compose()
                }
            }

            Repeater {
                model: menu.mainFolders
                delegate: folderEntry
            }

            FolderMenuItem {
                objectName: "folders-more"
                visible: menu.otherFolders.length > 0
                width: parent.width
                wide: menu.wide
                readonly property bool less: menu.othersShown && menu.wide
                iconName: less ? "expand_less" : "expand_more"
                label: less ? "Menos" : "Mais"
                onClicked: menu.pressMore()
            }

            Repeater {
                model: menu.othersShown && menu.wide ? menu.otherFolders : []
                delegate: folderEntry
            }

            Item {
                width: parent.width
                height: 17
                Divider {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 12
                    width: parent.width - 24
                }
            }

            FolderMenuItem {
                objectName: "menu-contacts"
                width: parent.width
                wide: menu.wide
                iconName: "outlined/contacts"
                label: "Contatos"
                onClicked: menu.contacts()
            }
            FolderMenuItem {
                objectName: "menu-enable-tabs"
                visible: menu.hasEnableTabs
                width: parent.width
                wide: menu.wide
                iconName: "tab"
                label: "Ligar abas da Entrada"
                onClicked: menu.enableTabs()
            }
            FolderMenuItem {
                objectName: "menu-accounts"
                visible: menu.hasAccounts
                width: parent.width
                wide: menu.wide
                iconName: "manage_accounts"
                label: "Contas e espaços"
                onClicked: menu.accounts()
            }
            FolderMenuItem {
                objectName: "signOut"
                width: parent.width
                wide: menu.wide
                iconName: "logout"
                label: "Sair"
                onClicked: menu.logout()
            }
        }
    }
}
