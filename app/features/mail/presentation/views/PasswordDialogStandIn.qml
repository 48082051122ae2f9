// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui

// Asks for a linked mailbox's new password, while the accounts module's own password dialog is
// not part of the build: Enter or "Salvar" sends it, the service's refusal shows under the field.
Dialog {
    id: dialog

    property var accounts: null
    property string email: ""
    property bool busy: false
    property string error: ""

    function submit() {
        if (busy || field.text === "")
            return;
        busy = true;
        error = "";
        accounts.requestUpdateMailboxPassword(email, field.text).then(function (message) {
            if (!dialog.visible)
                return;
            if (message === undefined || message === null || message === "") {
                dialog.close();
                return;
            }
            dialog.busy = false;
            dialog.error = message;
        });
    }

    objectName: "password-dialog"
    title: "Atualizar senha"
    preferredWidth: 380
    onOpened: field.input.forceActiveFocus()

    Label {
        width: parent ? parent.width : 0
        text: "Senha atual de " + dialog.email + ":"
        wrapMode: Text.Wrap
    }
    TextField {
        id: field
        objectName: "mailbox-password"
        width: parent ? parent.width : 0
        label: "Senha"
        password: true
        errorText: dialog.error
        enabled: !dialog.busy
        onAccepted: dialog.submit()
    }

    actions: [
        TextButton {
            text: "Cancelar"
            enabled: !dialog.busy
            onClicked: dialog.close()
        },
        FilledButton {
            objectName: "mailbox-password-submit"
            text: "Salvar"
            enabled: !dialog.busy
            busy: dialog.busy
            onClicked: dialog.submit()
        }
    ]
}
