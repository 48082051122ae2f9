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
// run(actionId, to, uids, done, host):
//   actionId  "read", "unread", "flag", "unflag", "archive", "trash", "spam" or "move";
//   to        a move's target as a folder map (name, label, ...), else null;
//   uids      the messages, or null/undefined for the checked ones (also the all mode);
//   done      optional function(message) called with the text shown; not called when the
//             question before deleting for good was refused;
//   host      optional snack bar host for this one action, in place of `snackHost`.
// The done text carries "Desfazer" when the holder can take the action back.
Item {
    id: root

    property var mailbox: null
    property SnackBarHost snackHost: null
    // The folder whose role decides the question; the open one unless told otherwise.
    property var folder: mailbox ? mailbox.current : null
    // The question on screen while it waits for an answer.
    readonly property bool asking: dialogLoader.item !== null && (dialogLoader.item as ConfirmDeleteDialog).opened

    signal finished(string actionId, string message)

    function count(uids) {
        if (uids !== null && uids !== undefined)
            return uids.length;
        return root.mailbox ? Number(root.mailbox.checkedCount) : 0;
    }

    function run(actionId, to, uids, done, host) {
        if (!root.mailbox || root.asking)
            return;
        const n = count(uids);
        const shownOn = host ? host : root.snackHost;
        if (MailRules.confirmsDelete(actionId, root.folder)) {
            dialogLoader.active = true;
            (dialogLoader.item as ConfirmDeleteDialog).ask(n, () => _apply(actionId, to, uids, n, done, shownOn));
        } else {
            _apply(actionId, to, uids, n, done, shownOn);
        }
    }

    function _apply(actionId, to, uids, n, done, host) {
        const doneText = MailRules.doneText(actionId, n, to ? to : null);
        const target = to ? to.name : null;
        const list = uids !== null && uids !== undefined ? uids : null;
        const failed = error => error !== undefined && error !== null && String(error) !== "";
        const messageOf = error => failed(error) ? String(error) : doneText;
        const mailbox = root.mailbox;
        const reply = mailbox.requestApply(actionId, target, list);
        // The snack bar belongs to the mailbox screen and reports the action even when this view is
        // gone (archiving closes the message that asked): that answer is owned by the mailbox holder,
        // which lives as long as the screen and is what "Desfazer" (or Ctrl+Z) asks to take the action
        // back. The rest is heard only while this view lives.
        if (host)
            reply.then(mailbox, function (error) {
                const undoId = failed(error) ? 0 : Number(mailbox.undoId);
                host.hideCurrentAndShow(messageOf(error), undoId > 0 ? {
                    action: "Desfazer",
                    onAction: () => mailbox.requestUndo(undoId).then(mailbox, function (undoError) {
                        if (failed(undoError))
                            host.hideCurrentAndShow(String(undoError));
                    })
                } : undefined);
            });
        reply.then(root, function (error) {
            const message = messageOf(error);
            root.finished(actionId, message);
            if (done)
                done(message);
        });
    }

    // The question is made the first time it is asked.
    Loader {
        id: dialogLoader
        active: false
        sourceComponent: ConfirmDeleteDialog {}
    }
}
