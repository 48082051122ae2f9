// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui

// Fills the mailbox screen and starts compose sessions: in the floating window when the main
// window is wide enough and a mailbox is open, else on a full compose page. It also answers
// the keys that start a new message there (c outside text fields, Ctrl+N). It gives back the
// draft this mailbox's screen had open when it went, and offers drafts an earlier run left. It
// reports the outbox: a message held for the undo delay ("Enviando…", "Desfazer"), then sent or not.
ComposeLayerBase {
    id: layer

    /** The ComposeHostCubit of the mailbox screen. */
    property var host: null
    /** The AccountsCubit (the sender and the open space's mailboxes). */
    property var accounts: null
    /** The root services: createCompose, auth. */
    property var services: null
    /** The shell's navigation: push(component, properties, scopeKey), pop(page). */
    property Navigation nav: null
    /** The mailbox screen's SnackBarHost. */
    property SnackBarHost snackHost: null
    property bool mailboxOpen: true
    /** Width of the main window, which decides between the window and the page. */
    property real mainWindowWidth: Window.window ? Window.window.width : width
    /** The keys shown in the tooltips of the new-message buttons. */
    readonly property string newMessageKeys: "C, Ctrl+N"

    readonly property alias window: composeWindow
    /** The root's DraftsCubit, when there is one. */
    readonly property var drafts: services && services.drafts ? services.drafts : null
    /** The mailbox composed in here: a draft whose screen went comes back with it. */
    readonly property string mailboxAddress: accounts && accounts.mailbox ? accounts.mailbox : ""
    readonly property bool composeOpen: host ? host.isOpen : false
    readonly property string recoveredNotice: "Rascunho recuperado"
    /** The root's OutboxCubit, when there is one. */
    readonly property var outbox: services && services.outbox ? services.outbox : null
    readonly property string sendingNotice: "Enviando…"

    /** @brief Gives back the draft this mailbox's screen had open, else offers one an earlier run left. */
    function offerDrafts() {
        if (!drafts || !host || host.isOpen)
            return
        const parked = drafts.takeParked(mailboxAddress)
        if (parked !== undefined && parked !== null) {
            startCompose(parked)
            return
        }
        const left = drafts.nextOffer()
        if (left === undefined || left === null || !snackHost)
            return
        snackHost.show(recoveredNotice, { action: "Abrir", persistent: true, onAction: function () { layer.startCompose(left) } })
    }
    Component.onCompleted: Later.call(offerDrafts)
    onComposeOpenChanged: {
        if (!composeOpen) {
            Later.call(offerDrafts)
        } else if (snackHost && snackHost.currentText === recoveredNotice) {
            // The offer would hold back the notices of the message now being written.
            snackHost.dismiss()
        }
    }

    /** @brief Starts composing `draft` (a Draft value, or undefined for a new message). */
    function startCompose(draft) {
        if (host && mailboxOpen && host.opensInWindow(mainWindowWidth)) {
            const opened = draft === undefined || draft === null ? host.openNewMessage() : host.openDraft(draft)
            if (!opened && snackHost)
                snackHost.show(host.busyNotice, { duration: 4000 })
            return null
        }
        if (!nav)
            return null
        return nav.push(pageComponent, {
            draft: draft,
            services: layer.services,
            accounts: layer.accounts,
            nav: layer.nav,
            snackHost: layer.snackHost
        })
    }

    Component {
        id: pageComponent
        ComposePage {}
    }

    Shortcut {
        sequences: ["Ctrl+N"]
        enabled: layer.shortcutsEnabled && layer.visible
        onActivated: layer.startCompose(undefined)
    }
    // A plain letter acts only while the mailbox itself has the keyboard, never from compose.
    Shortcut {
        sequences: ["C"]
        enabled: layer.shortcutsEnabled && layer.visible && !composeWindow.hasFocus
        onActivated: layer.startCompose(undefined)
    }

    // The snack bars outlive the session that asked: their callbacks hold only the outbox and the host.
    Connections {
        target: layer.outbox
        function onHeld(id, milliseconds) {
            const host = layer.snackHost
            const outbox = layer.outbox
            if (!host)
                return
            host.hideCurrentAndShow(layer.sendingNotice, {
                action: "Desfazer",
                duration: milliseconds,
                onAction: function () {
                    if (!outbox.undo(id))
                        host.show(outbox.tooLateNotice, { duration: 4000 })
                }
            })
        }
        function onSent(id) {
            const host = layer.snackHost
            if (!host)
                return
            if (host.currentText === layer.sendingNotice)
                host.hideCurrentAndShow("Mensagem enviada", { duration: 4000 })
            else
                host.show("Mensagem enviada", { duration: 4000 })
        }
        function onFailed(id, message, unauthorized) {
            const host = layer.snackHost
            const outbox = layer.outbox
            if (unauthorized) {
                // The message waits on disk and comes back as a draft once the account signs in again.
                if (layer.services && layer.services.auth)
                    layer.services.auth.endSession()
                return
            }
            if (host)
                host.hideCurrentAndShow(message, { action: "Abrir", persistent: true, onAction: function () { outbox.reopen(id) } })
        }
    }

    ComposeWindow {
        id: composeWindow
        anchors.fill: parent
        host: layer.host
        services: layer.services
        accounts: layer.accounts
        snackHost: layer.snackHost
    }
}
