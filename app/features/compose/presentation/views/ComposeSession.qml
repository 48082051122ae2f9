// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui

// One compose session: makes its compose holder from the draft, shows the form, ends itself
// after a send or a lost session, and asks before throwing away anything typed. The window and
// the page both hold one; `closeRequested` is how it ends (close the window, leave the page).
// Only a discard throws the kept draft away; a session that goes with its screen keeps it.
FocusScope {
    id: session

    /** The opening draft (a Draft value, or the StoredDraft it continues), or undefined for a new message. */
    property var draft: undefined
    /** The root services: createCompose(owner, draft, accounts), auth. */
    property var services: null
    /** The accounts holder, for the sender and the open space's mailboxes; may be null. */
    property var accounts: null
    /** Where "Mensagem enviada" goes; none skips it. */
    property SnackBarHost snackHost: null
    /** The session's ComposeCubit, made once when the session is built. */
    property var compose: null
    /** The form, once built. */
    readonly property ComposeForm form: formLoader.item as ComposeForm
    readonly property bool confirming: discardDialog.visible
    /** The root's OutboxCubit: how long "Enviar" waits so it can be undone. */
    readonly property var outbox: services && services.outbox ? services.outbox : null

    signal closeRequested()

    /** @brief Ends the session, first asking when that would lose what was typed. */
    function discard() {
        if (!compose || ended)
            return
        if (compose.sending)
            return
        if (compose.needsDiscardConfirmation || (form && form.hasTypedRecipientText()))
            discardDialog.open()
        else
            throwAway()
    }

    // The user chose to lose the draft: its kept copy goes too.
    function throwAway() {
        if (compose && !ended)
            compose.forgetDraft()
        end()
    }

    /** @brief Asks how long "Enviar" waits before a message goes. */
    function chooseSendDelay() {
        if (!outbox || ended)
            return
        sendDelayDialog.seconds = outbox.delaySeconds
        sendDelayDialog.open()
    }

    /** @brief Gives the keyboard focus back to where it was in the form (after the form was hidden). */
    function restoreFocus() {
        if (form)
            form.restoreFocus()
    }

    property bool ended: false
    function end() {
        if (ended)
            return
        ended = true
        discardDialog.close()
        sendDelayDialog.close()
        closeRequested()
    }

    readonly property bool sent: compose ? compose.sent : false
    readonly property bool unauthorized: compose ? compose.unauthorized : false
    onSentChanged: {
        if (!sent || unauthorized)
            return
        if (snackHost)
            snackHost.show("Mensagem enviada", { duration: 4000 })
        end()
    }
    // Handed to the outbox: the mailbox screen says "Enviando…" and can call it back.
    readonly property bool held: compose ? compose.held : false
    onHeldChanged: {
        if (held)
            end()
    }
    onUnauthorizedChanged: {
        if (!unauthorized)
            return
        const services = session.services
        end()
        if (services && services.auth)
            services.auth.endSession()
    }

    Component.onCompleted: {
        if (services)
            compose = services.createCompose(session, draft, accounts)
    }
    Component.onDestruction: {
        if (compose)
            compose.close()
    }

    // The form comes from its file with its holder handed in, so nothing here reads this file's
    // ids from inside a component (a Loader makes no component bound to its file in Qt 6.4).
    Loader {
        id: formLoader
        anchors.fill: parent
        focus: true
    }
    onComposeChanged: {
        if (!compose) {
            formLoader.source = ""
            return
        }
        formLoader.setSource("ComposeForm.qml", {
            compose: compose,
            sendDelaySeconds: Qt.binding(function () { return session.outbox ? session.outbox.delaySeconds : -1 })
        })
    }
    Connections {
        target: session.form
        function onDiscardRequested() { session.discard() }
        function onSendDelayRequested() { session.chooseSendDelay() }
    }

    SendDelayDialog {
        id: sendDelayDialog
        onChosen: (seconds) => {
            if (session.services)
                session.services.setSendDelay(seconds)
            sendDelayDialog.seconds = session.outbox ? session.outbox.delaySeconds : seconds
        }
    }

    Dialog {
        id: discardDialog
        objectName: "discard-dialog"
        title: "Descartar esta mensagem?"
        preferredWidth: 400

        Label {
            width: parent.width
            text: "O que você escreveu será perdido."
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
        }

        actions: [
            TextButton {
                objectName: "discard-keep"
                text: "Continuar escrevendo"
                onClicked: discardDialog.close()
            },
            FilledButton {
                objectName: "discard-confirm"
                text: "Descartar"
                onClicked: session.throwAway()
            }
        ]
        onClosed: {
            if (!session.ended)
                session.restoreFocus()
        }
    }
}
