// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrim.Ui
import Kestrim.Accounts

// One space on the accounts screen: its header with the space menu, the notices row and one row
// per mailbox with the mailbox menu. It only asks; the page carries the requests out.
Rectangle {
    id: card

    /** The space as the accounts holder gives it: id, name, color, icon, mailboxes, notify. */
    property var space: ({})
    /** Every space of the account, in order (for the move entries and the delete rule). */
    property var spaces: []

    readonly property string spaceId: space && space.id ? space.id : ""
    readonly property var mailboxes: space && space.mailboxes ? space.mailboxes : []
    readonly property color spaceColor: Spaces.spaceColor(space)
    readonly property var notify: space && space.notify ? space.notify : ({})
    readonly property bool canDelete: mailboxes.length === 0 && spaces.length >= 2

    signal editRequested(var space)
    signal deleteRequested(string spaceId)
    signal notifyRequested(var space)
    signal moveRequested(string email, string spaceId)
    signal passwordRequested(string email)
    signal removeRequested(string email)

    function countText(count) {
        if (count === 0)
            return "Nenhuma caixa";
        return count === 1 ? "1 caixa" : count + " caixas";
    }

    function mailboxSubtitle(mailbox) {
        if (mailbox.primary)
            return "Caixa da sua conta Kestrim";
        return mailbox.provider === "gmail" ? "Gmail" : "";
    }

    // The mailbox menu: a move entry per other space, then password and remove for linked mailboxes.
    function mailboxEntries(mailbox) {
        const entries = [];
        for (const other of card.spaces) {
            if (other.id !== card.spaceId)
                entries.push({ value: "move:" + other.id, text: "Mover para " + other.name });
        }
        if (!mailbox.primary) {
            entries.push({ value: "password", text: "Atualizar senha" });
            entries.push({ value: "remove", text: "Remover da conta" });
        }
        return entries;
    }

    function choose(email, value) {
        if (value.startsWith("move:"))
            card.moveRequested(email, value.substring(5));
        else if (value === "password")
            card.passwordRequested(email);
        else if (value === "remove")
            card.removeRequested(email);
    }

    // One menu for every mailbox row, kept by the card: a row is made anew whenever the account
    // changes, and an open menu must still act on the mailbox it was opened for.
    function openMailboxMenu(button, email, entries) {
        mailboxMenu.email = email;
        mailboxMenu.entries = entries;
        // Placed on the card, which outlives the row and its button.
        const at = button.mapToItem(card, 0, button.height);
        mailboxMenu.popup(at.x, at.y);
    }

    objectName: "space-card-" + spaceId
    implicitHeight: column.implicitHeight + 16
    radius: 12
    color: "transparent"
    border.width: 1
    border.color: Qt.rgba(spaceColor.r, spaceColor.g, spaceColor.b, 0.6)
    Accessible.role: Accessible.Grouping
    Accessible.name: space.name || ""

    Column {
        id: column
        y: 8
        width: parent.width

        RowLayout {
            width: parent.width
            height: 64
            spacing: 16

            Rectangle {
                Layout.leftMargin: 16
                implicitWidth: 40
                implicitHeight: 40
                radius: 20
                color: Qt.rgba(card.spaceColor.r, card.spaceColor.g, card.spaceColor.b, 0.2)

                Icon {
                    anchors.centerIn: parent
                    name: Spaces.spaceIcon(card.space.icon || "")
                    size: 24
                    color: card.spaceColor
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0

                Label {
                    objectName: "spaceName"
                    Layout.fillWidth: true
                    text: card.space.name || ""
                    textStyle: Theme.bodyLarge
                    font.weight: Font.DemiBold
                }
                Label {
                    objectName: "mailboxCount"
                    Layout.fillWidth: true
                    text: card.countText(card.mailboxes.length)
                    textStyle: Theme.bodyMedium
                    color: Theme.onSurfaceVariant
                }
            }
            IconButton {
                id: spaceMenuButton
                objectName: "space-menu-" + card.spaceId
                Layout.rightMargin: 8
                icon.name: "more_vert"
                tooltip: "Opções do espaço"
                // Every card has one: a screen reader hears which.
                Accessible.name: tooltip + " " + (card.space.name || "")
                onClicked: spaceMenu.popup(spaceMenuButton, 0, spaceMenuButton.height)

                Menu {
                    id: spaceMenu

                    MenuItem {
                        objectName: "edit"
                        text: "Editar nome, cor e ícone"
                        onTriggered: card.editRequested(card.space)
                    }
                    MenuItem {
                        objectName: "delete"
                        text: "Apagar espaço"
                        enabled: card.canDelete
                        onTriggered: card.deleteRequested(card.spaceId)
                    }
                }
            }
        }

        ListRow {
            objectName: "notify-" + card.spaceId
            width: parent.width
            leftPadding: 72
            rightPadding: 16
            title: "Notificações"
            subtitle: Spaces.notifySummary(card.notify)
            leading: Component {
                Icon {
                    name: card.notify.mode === "off" ? "outlined/notifications_off" : "outlined/notifications"
                    size: 20
                    color: Theme.onSurfaceVariant
                }
            }
            trailing: Component {
                Icon {
                    name: "chevron_right"
                    size: 24
                    color: Theme.onSurfaceVariant
                }
            }
            onClicked: card.notifyRequested(card.space)
        }

        Repeater {
            model: card.mailboxes

            delegate: ListRow {
                id: row

                required property var modelData
                readonly property var entries: card.mailboxEntries(modelData)

                objectName: "mailbox-" + modelData.email
                width: column.width
                leftPadding: 72
                rightPadding: 8
                title: modelData.email
                subtitle: card.mailboxSubtitle(modelData)
                // Only its menu button acts.
                focusPolicy: Qt.NoFocus
                hoverEnabled: false
                trailing: Component {
                    IconButton {
                        id: mailboxMenuButton
                        objectName: "mailbox-menu-" + row.modelData.email
                        icon.name: "more_vert"
                        tooltip: "Opções da caixa"
                        Accessible.name: tooltip + " " + row.modelData.email
                        // A primary mailbox in the only space has nothing to offer.
                        enabled: row.entries.length > 0
                        onClicked: card.openMailboxMenu(mailboxMenuButton, row.modelData.email, row.entries)
                    }
                }
            }
        }
    }

    Menu {
        id: mailboxMenu

        property string email: ""
        property var entries: []

        objectName: "mailbox-menu"

        Instantiator {
            model: mailboxMenu.entries
            delegate: MenuItem {
                required property var modelData
                objectName: modelData.value
                text: modelData.text
                onTriggered: card.choose(mailboxMenu.email, modelData.value)
            }
            onObjectAdded: (index, object) => mailboxMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => mailboxMenu.removeItem(object)
        }
    }
}
