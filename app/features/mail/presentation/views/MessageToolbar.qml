pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import Kestrim.Mail
import QtQuick.Layouts

// The row above a message: "back-to-list", the mailbox's actions on this message (scrolling
// sideways when narrow), the move-to-tab menu and the close button.
RowLayout {
    id: bar

    required property var view
    required property MessageReader reader
    // The sender's address; empty when the message has none.
    property string sender: ""

    readonly property var mailbox: view.mailbox
    readonly property var offered: bar.reader.offeredActions
    // The buttons are rebuilt only when what they offer changes, not on every mailbox state.
    readonly property string actionsKey: bar.offered.map(a => a.id + ":" + a.tooltip + ":" + a.icon).join("|")
    property var actions: []
    onActionsKeyChanged: bar.actions = bar.offered
    Component.onCompleted: bar.actions = bar.offered
    // The tabs offered, taken when the menu opens.
    property var menuTabs: []

    readonly property bool tabOpen: !!bar.mailbox && !!bar.mailbox.category && bar.mailbox.category.id !== undefined

    spacing: 4

    IconButton {
        objectName: "back-to-list"
        visible: bar.view.showBack
        icon.name: "arrow_back"
        tooltip: "Voltar para a lista"
        Accessible.name: tooltip
        onClicked: bar.view.back()
    }

    Flickable {
        id: strip
        objectName: "message-actions"
        Layout.fillWidth: true
        Layout.preferredHeight: actionRow.implicitHeight
        contentWidth: actionRow.implicitWidth
        contentHeight: actionRow.implicitHeight
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentWidth > width
        clip: true

        Row {
            id: actionRow
            spacing: 4

            Repeater {
                model: bar.actions

                IconButton {
                    required property var modelData
                    objectName: "view-" + modelData.id
                    icon.name: modelData.icon
                    tooltip: modelData.tooltip
                    Accessible.name: modelData.tooltip
                    onClicked: bar.reader.act(modelData.id)
                }
            }

            IconButton {
                id: moveToTab
                objectName: "move-to-tab"
                visible: bar.tabOpen && bar.sender !== ""
                icon.name: "outlined/label"
                tooltip: "Mover para aba"
                Accessible.name: tooltip
                onClicked: tabMenu.popup(moveToTab, 0, moveToTab.height)

                Menu {
                    id: tabMenu
                    objectName: "move-to-tab-menu"
                    onAboutToShow: bar.menuTabs = bar.mailbox ? bar.mailbox.visibleTabs : []

                    MenuItem {
                        enabled: false
                        text: "Tudo de " + bar.sender + " vai para:"
                    }

                    Instantiator {
                        model: bar.menuTabs
                        delegate: MenuItem {
                            required property var modelData
                            objectName: "move-to-tab-" + modelData.id
                            text: modelData.name
                            icon.name: MailRules.tabIcon(modelData.icon)
                            icon.width: 18
                            icon.height: 18
                            onTriggered: bar.reader.moveSenderTo(bar.sender, modelData)
                        }
                        onObjectAdded: (index, object) => tabMenu.insertItem(index + 1, object)
                        onObjectRemoved: (index, object) => tabMenu.removeItem(object)
                    }
                }
            }
        }
    }

    IconButton {
        objectName: "close-message"
        visible: bar.view.showClose
        icon.name: "close"
        tooltip: "Fechar"
        Accessible.name: tooltip
        onClicked: bar.view.closeRequested()
    }
}
