// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui

// What the open message offers to the command palette while it is shown: answering or forwarding
// it, showing its pictures, and leaving it. The mailbox's own commands act on it as the current row.
QtObject {
    id: commands

    /** The MessageReader. */
    required property var reader
    readonly property var view: reader.view
    readonly property var cubit: reader.cubit
    readonly property bool loaded: !!commands.cubit && !commands.cubit.loading && !commands.cubit.failed

    readonly property list<QtObject> entries: [
        Command {
            commandId: "message-reply"
            text: "Responder"
            group: "Mensagem aberta"
            enabled: commands.loaded
            onTriggered: commands.reader.compose("reply")
        },
        Command {
            commandId: "message-reply-all"
            text: "Responder a todos"
            group: "Mensagem aberta"
            enabled: commands.loaded
            onTriggered: commands.reader.compose("replyAll")
        },
        Command {
            commandId: "message-forward"
            text: "Encaminhar"
            group: "Mensagem aberta"
            enabled: commands.loaded
            onTriggered: commands.reader.compose("forward")
        },
        Command {
            commandId: "message-images"
            text: "Mostrar imagens"
            group: "Mensagem aberta"
            enabled: commands.loaded && commands.cubit.blockedImages > 0
            onTriggered: commands.cubit.startShowImages()
        },
        Command {
            commandId: "message-leave"
            text: commands.view.showBack ? "Voltar para a lista" : "Fechar mensagem"
            group: "Mensagem aberta"
            onTriggered: commands.view.showBack ? commands.view.back() : commands.view.closeRequested()
        }
    ]
}
