// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQml.Models
import Kestrim.Ui

// What the open message offers to the command palette while it is shown: answering or forwarding
// it, showing its pictures, and leaving it. Beside the list the mailbox's commands act on it as the
// current row; on a page of its own (the list hidden) it offers the toolbar's actions itself.
QtObject {
    id: commands

    /** The MessageReader. */
    required property var reader
    readonly property var view: reader.view
    readonly property var cubit: reader.cubit
    readonly property bool loaded: !!commands.cubit && !commands.cubit.loading && !commands.cubit.failed
    readonly property bool onItsOwnPage: !commands.view.showBack && !commands.view.showClose
    // Remade only when what is offered changes, not on every state of the mailbox.
    readonly property string actionsKey: commands.onItsOwnPage && commands.loaded
                                         ? commands.reader.offeredActions.map(a => a.id + ":" + a.tooltip).join("|") : ""
    property var actions: []
    onActionsKeyChanged: commands.actions = commands.actionsKey !== "" ? commands.reader.offeredActions : []

    readonly property list<QtObject> entries: [
        Instantiator {
            model: commands.actions
            delegate: Command {
                required property var modelData
                commandId: "message-" + modelData.id
                text: modelData.tooltip
                group: "Mensagem aberta"
                onTriggered: commands.reader.act(modelData.id)
            }
        },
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
