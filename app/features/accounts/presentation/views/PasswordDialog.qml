// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui

// Gives a linked mailbox its new password after it was changed at the mailbox's provider.
Dialog {
    id: dialog

    /** The AccountsCubit (requestUpdateMailboxPassword). */
    property var accounts: null
    /** The mailbox whose password changes. */
    property string email: ""

    property bool busy: false
    property string error: ""

    function submit() {
        if (busy || passwordField.text === "")
            return;
        busy = true;
        error = "";
        const self = dialog;
        accounts.requestUpdateMailboxPassword(email, passwordField.text).then(self, function (message) {
            if (self.visible !== true)
                return;
            if (message === undefined || message === null) {
                self.close();
            } else {
                self.busy = false;
                self.error = message;
            }
        });
    }

    title: "Atualizar senha"
    preferredWidth: 380
    bodySpacing: 12

    Label {
        width: parent.width
        text: "Senha atual de " + dialog.email + ":"
        textStyle: Theme.bodyMedium
        color: Theme.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    TextField {
        id: passwordField
        objectName: "mailbox-password"
        width: parent.width
        label: "Senha"
        focus: true
        password: true
        revealTooltip: "Mostrar senha"
        concealTooltip: "Ocultar senha"
        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
        // The refusal sits under the field, in the error colour; the text stays for another try.
        errorText: dialog.error
        onAccepted: dialog.submit()
    }

    actions: [
        TextButton {
            objectName: "password-cancel"
            text: "Cancelar"
            enabled: !dialog.busy
            onClicked: dialog.close()
        },
        FilledButton {
            objectName: "password-submit"
            text: "Salvar"
            enabled: !dialog.busy
            onClicked: dialog.submit()
        }
    ]
}
