import QtQuick
import Kestrim.Ui
import Kestrim.Mail

// The question before deleting for ever: `ask(n, confirm)` shows it and runs `confirm` only
// when "Excluir" is chosen.
Dialog {
    id: dialog
    objectName: "confirm-delete-dialog"

    property var onConfirm: null
    property bool confirmed: false

    function ask(n, confirm) {
        dialog.title = MailRules.deleteForeverTitle(n);
        dialog.onConfirm = confirm;
        dialog.confirmed = false;
        dialog.open();
    }

    preferredWidth: 400

    // Closing in any other way than "Excluir" is a refusal.
    onClosed: {
        const confirm = dialog.confirmed ? dialog.onConfirm : null;
        dialog.onConfirm = null;
        dialog.confirmed = false;
        if (confirm)
            confirm();
    }

    Text {
        textFormat: Text.PlainText
        width: parent.width
        text: MailRules.deleteForeverText
        font: Theme.bodyMedium
        color: Theme.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    actions: [
        TextButton {
            objectName: "cancel-delete"
            text: "Cancelar"
            onClicked: dialog.close()
        },
        FilledButton {
            objectName: "confirm-delete"
            text: "Excluir"
            onClicked: {
                dialog.confirmed = true;
                dialog.close();
            }
        }
    ]
}
