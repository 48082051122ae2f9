// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrim.Ui

// "Contas e espaços": the account's spaces as cards, where spaces are made, edited and deleted,
// mailboxes added, moved, given a new password or removed, and each space's notices set. Every
// change goes through the accounts holder; the page redraws from its state.
Rectangle {
    id: page
    objectName: "accountsPage"

    /** The AccountsCubit of the shell. */
    property var accounts: null
    /** The shell's navigation (pop). */
    property Navigation nav: null
    /** Opens addresses in the browser (handed to the link dialog); the dialog's own default when null. */
    property LinkOpener links: null
    /** The dialog opened last, while it is open. */
    property var currentDialog: null

    readonly property bool hasAccount: accounts !== null && accounts.hasAccount
    readonly property var spaces: accounts ? accounts.spaces : []
    property alias snackHost: snackHost

    color: Theme.surface

    function openDialog(component, properties) {
        const dialog = component.createObject(page, properties);
        const host = page;
        dialog.closed.connect(function () {
            // A dialog also closes while it is destroyed with the page; then there is nothing to do.
            if (dialog.visible === undefined)
                return;
            if (host.currentDialog === dialog)
                host.currentDialog = null;
            dialog.destroy();
        });
        page.currentDialog = dialog;
        dialog.open();
        return dialog;
    }

    // Card actions report a failure in a snack bar once their answer arrives, if the page is still there.
    function report(request) {
        const host = snackHost;
        request.then(host, function (message) {
            if (typeof message === "string")
                host.show(message);
        });
    }

    function addMailbox() {
        const properties = { accounts: page.accounts, spaceId: "" };
        if (page.links)
            properties.links = page.links;
        openDialog(linkDialog, properties);
    }

    function editSpace(space) {
        openDialog(spaceDialog, { accounts: page.accounts, editing: space || null });
    }

    function confirmRemove(email) {
        openDialog(removeDialog, { email: email });
    }

    Component {
        id: spaceDialog
        SpaceDialog {}
    }
    Component {
        id: linkDialog
        LinkMailboxDialog {}
    }
    Component {
        id: passwordDialog
        PasswordDialog {}
    }
    Component {
        id: notifyDialog
        NotifyDialog {}
    }
    Component {
        id: removeDialog

        Dialog {
            id: remove

            property string email: ""

            objectName: "confirm-remove"
            title: "Remover " + email + "?"
            preferredWidth: 380

            Label {
                width: parent.width
                text: "A caixa sai da sua conta Kestrim, mas os e-mails continuam nela. Quem também usa esta caixa não é afetado."
                textStyle: Theme.bodyMedium
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
            }

            actions: [
                TextButton {
                    objectName: "remove-cancel"
                    text: "Cancelar"
                    onClicked: remove.close()
                },
                FilledButton {
                    objectName: "remove-confirm"
                    text: "Remover"
                    onClicked: {
                        page.report(page.accounts.requestUnlinkMailbox(remove.email));
                        remove.close();
                    }
                }
            ]
        }
    }

    Command {
        commandId: "accounts-add-mailbox"
        text: "Adicionar caixa"
        group: "Contas e espaços"
        onTriggered: page.addMailbox()
    }
    Command {
        commandId: "accounts-add-space"
        text: "Novo espaço"
        group: "Contas e espaços"
        onTriggered: page.editSpace(null)
    }
    Command {
        commandId: "accounts-back"
        text: "Voltar para a caixa"
        group: "Contas e espaços"
        onTriggered: if (page.nav) page.nav.pop(page)
    }

    TopAppBar {
        id: appBar
        width: parent.width
        leading: "back"
        title: "Contas e espaços"
        onLeadingClicked: if (page.nav) page.nav.pop(page)
    }

    Label {
        objectName: "noAccount"
        visible: !page.hasAccount
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 48)
        text: "Não foi possível carregar sua conta Kestrim."
        textStyle: Theme.bodyLarge
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    Flickable {
        id: scroller
        visible: page.hasAccount
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentWidth: width
        contentHeight: content.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 12

            Label {
                objectName: "accountTitle"
                Layout.fillWidth: true
                text: "Conta Kestrim: " + (page.accounts ? page.accounts.email : "")
                textStyle: Theme.titleMedium
            }
            Label {
                Layout.fillWidth: true
                text: "Cada caixa fica em um só espaço, e os espaços nunca se misturam: a lista, as pastas e o \"De\" mostram só as caixas do espaço aberto."
                textStyle: Theme.bodySmall
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Flow {
                Layout.fillWidth: true
                Layout.bottomMargin: 4
                spacing: 8

                FilledButton {
                    objectName: "add-mailbox"
                    text: "Adicionar caixa"
                    icon.name: "add"
                    onClicked: page.addMailbox()
                }
                OutlinedButton {
                    objectName: "add-space"
                    text: "Novo espaço"
                    icon.name: "create_new_folder"
                    onClicked: page.editSpace(null)
                }
            }

            Repeater {
                model: KeyedList {
                    source: page.spaces
                }

                delegate: SpaceCard {
                    required property string key
                    Layout.fillWidth: true
                    space: page.spaces.find(s => s.id === key) || ({})
                    spaces: page.spaces
                    onEditRequested: (space) => page.editSpace(space)
                    onDeleteRequested: (spaceId) => page.report(page.accounts.requestDeleteSpace(spaceId))
                    onNotifyRequested: (space) => page.openDialog(notifyDialog, { accounts: page.accounts, space: space })
                    onMoveRequested: (email, spaceId) => page.report(page.accounts.requestMoveMailbox(email, spaceId))
                    onPasswordRequested: (email) => page.openDialog(passwordDialog, { accounts: page.accounts, email: email })
                    onRemoveRequested: (email) => page.confirmRemove(email)
                }
            }
        }
    }

    SnackBarHost {
        id: snackHost
        objectName: "snackHost"
        anchors.fill: parent
    }
}
