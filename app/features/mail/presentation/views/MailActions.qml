import QtQuick
import Kestrim.Ui
import Kestrim.Mail

// Runs mail actions the way every screen does: deleting from the trash asks first, then the
// holder applies the action and the done text (or the failure's message) replaces the snack bar
// on screen. Place one next to the buttons that use it:
//
//   MailActions { id: actions; mailbox: page.mailbox; snackHost: page.snackHost }
//   actions.run("archive", null, [uid])
//
// run(actionId, to, uids, done):
//   actionId  "read", "unread", "flag", "unflag", "archive", "trash", "spam" or "move";
//   to        a move's target as a folder map (name, label, ...), else null;
//   uids      the messages, or null/undefined for the checked ones (also the all mode);
//   done      optional function(message) called with the text shown; not called when the
//             question before deleting for good was refused.
Item {
    id: root

    property var mailbox: null
    property var snackHost: null
    // The folder whose role decides the question; the open one unless told otherwise.
    property var folder: mailbox ? mailbox.current : null
    // The question on screen while it waits for an answer.
    readonly property alias asking: dialog.opened

    signal finished(string actionId, string message)

    function count(uids) {
        if (uids !== null && uids !== undefined)
            return uids.length;
        return root.mailbox ? Number(root.mailbox.checkedCount) : 0;
    }

    function run(actionId, to, uids, done) {
        if (!root.mailbox || dialog.opened)
            return;
        const n = count(uids);
        if (MailRules.confirmsDelete(actionId, root.folder))
            dialog.ask(n, () => _apply(actionId, to, uids, n, done));
        else
            _apply(actionId, to, uids, n, done);
    }

    function _apply(actionId, to, uids, n, done) {
        // The view that asked may be gone by the time the holder answers: hold on to what the
        // answer needs, not to this item.
        const host = root.snackHost;
        const doneText = MailRules.doneText(actionId, n, to ? to : null);
        const target = to ? to.name : null;
        const list = uids !== null && uids !== undefined ? uids : null;
        const finished = root.finished;
        root.mailbox.requestApply(actionId, target, list).then(function (error) {
            const message = error !== undefined && error !== null && String(error) !== "" ? String(error) : doneText;
            if (host)
                host.hideCurrentAndShow(message);
            finished(actionId, message);
            if (done)
                done(message);
        });
    }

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
}
