// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQml.Models
import Kestrim.Ui

// What the mailbox screen can do, as commands for the window's command palette and shortcuts sheet
// (? while the mailbox has the keyboard; Ctrl+K and F1 anywhere): going to a folder,
// mailbox or space, acting on the checked messages (else the current row), writing, contacts,
// accounts, the reading pane and signing out. The keys themselves stay with the screens that answer
// them; a command only says which one it is.
Item {
    id: commands

    /** The MailboxView. */
    property var view: null
    readonly property var accounts: view ? view.accounts : null
    readonly property var listPane: view && view.listPane ? view.listPane.item : null
    readonly property bool listShown: !!listPane && view.folderOpen

    Component.onCompleted: Commands.groupOrder = ["Mensagens", "Mensagem aberta", "Pastas", "Ir para", "Espaços", "Caixas", "Lista", "Janela", "Conta"]

    // Applied to the window at once and kept for the next starts.
    function setTheme(name, brightness) {
        Appearance.forcedBrightness = brightness
        commands.view.services.rememberTheme(name)
    }

    // A plain key: only while the mailbox itself has the keyboard.
    Shortcut {
        sequences: ["?"]
        enabled: !!commands.view && commands.view.keysHere
        onActivated: Commands.showShortcuts()
    }

    Command {
        commandId: "compose"
        text: "Escrever"
        group: "Mensagens"
        shortcut: "C"
        onTriggered: commands.view.startCompose(undefined)
    }
    Command {
        commandId: "search"
        text: "Pesquisar e-mail"
        group: "Ir para"
        shortcut: "/"
        onTriggered: commands.view.searchField.input.forceActiveFocus()
    }
    Command {
        commandId: "palette"
        text: "Comandos"
        group: "Janela"
        shortcut: "Ctrl+K"
        enabled: false
    }
    Command {
        commandId: "shortcuts"
        text: "Atalhos do teclado"
        group: "Janela"
        shortcut: "?"
        onTriggered: Commands.showShortcuts()
    }
    Command {
        commandId: "undo"
        text: "Desfazer"
        group: "Mensagens"
        shortcut: "Ctrl+Z"
        enabled: !!commands.view && !!commands.view.snackHost && commands.view.snackHost.currentAction === "Desfazer"
        onTriggered: commands.view.snackHost.triggerAction()
    }

    // Actions on the checked messages, else the current row.
    Command {
        commandId: "archive"
        text: "Arquivar"
        group: "Mensagens"
        shortcut: "E"
        enabled: commands.listShown && commands.listPane.offers("archive")
        onTriggered: commands.listPane.act("archive")
    }
    Command {
        commandId: "trash"
        text: "Excluir"
        group: "Mensagens"
        shortcut: "#"
        enabled: commands.listShown
        onTriggered: commands.listPane.act("trash")
    }
    Command {
        commandId: "spam"
        text: "Denunciar spam"
        group: "Mensagens"
        enabled: commands.listShown
        onTriggered: commands.listPane.act("spam")
    }
    Command {
        commandId: "read"
        text: "Marcar como lida"
        group: "Mensagens"
        enabled: commands.listShown
        onTriggered: commands.listPane.act("read")
    }
    Command {
        commandId: "unread"
        text: "Marcar como não lida"
        group: "Mensagens"
        shortcut: "Shift+U"
        enabled: commands.listShown
        onTriggered: commands.listPane.act("unread")
    }
    Command {
        commandId: "star"
        text: "Dar ou tirar estrela"
        group: "Mensagens"
        shortcut: "S"
        enabled: commands.listShown
        onTriggered: commands.listPane.act("star")
    }
    Command {
        commandId: "next"
        text: "Próxima mensagem"
        group: "Lista"
        shortcut: "J"
        enabled: false
    }
    Command {
        commandId: "previous"
        text: "Mensagem anterior"
        group: "Lista"
        shortcut: "K"
        enabled: false
    }
    Command {
        commandId: "check"
        text: "Marcar ou desmarcar a linha"
        group: "Lista"
        shortcut: "X"
        enabled: false
    }

    Command {
        commandId: "contacts"
        text: "Contatos"
        group: "Ir para"
        onTriggered: commands.view.menuAction("contacts")
    }
    Command {
        commandId: "accounts"
        text: "Contas e espaços"
        group: "Ir para"
        enabled: !!commands.view && commands.view.hasAccount
        onTriggered: commands.view.menuAction("accounts")
    }
    Command {
        commandId: "tab-settings"
        text: "Configurar abas da Entrada"
        group: "Ir para"
        enabled: !!commands.view && commands.view.tabsOn
        onTriggered: commands.view.tabSettingsRequested()
    }
    Command {
        commandId: "reading-pane"
        text: !!commands.view && commands.view.readingPaneOn ? "Abrir mensagens no lugar da lista" : "Abrir mensagens ao lado da lista"
        group: "Janela"
        enabled: !!commands.view && !!commands.view.services && !!commands.view.services.readingPane
        onTriggered: commands.view.services.readingPane.toggle()
    }
    Command {
        commandId: "theme-light"
        text: "Tema claro"
        group: "Janela"
        enabled: !!commands.view && !!commands.view.services && Appearance.forcedBrightness !== Theme.Light
        onTriggered: commands.setTheme("light", Theme.Light)
    }
    Command {
        commandId: "theme-dark"
        text: "Tema escuro"
        group: "Janela"
        enabled: !!commands.view && !!commands.view.services && Appearance.forcedBrightness !== Theme.Dark
        onTriggered: commands.setTheme("dark", Theme.Dark)
    }
    Command {
        commandId: "theme-system"
        text: "Tema do sistema"
        group: "Janela"
        enabled: !!commands.view && !!commands.view.services && Appearance.forcedBrightness !== -1
        onTriggered: commands.setTheme("system", -1)
    }
    Command {
        commandId: "sign-out"
        text: "Sair"
        group: "Conta"
        onTriggered: commands.view.menuAction("logout")
    }

    Instantiator {
        model: commands.view ? commands.view.folders : []
        delegate: Command {
            required property var modelData
            commandId: "folder-" + modelData.name
            text: "Ir para " + modelData.label
            group: "Pastas"
            onTriggered: commands.view.menuAction("folder", modelData)
        }
    }
    Instantiator {
        model: commands.accounts && commands.accounts.spaces ? commands.accounts.spaces : []
        delegate: Command {
            required property var modelData
            commandId: "space-" + modelData.id
            text: "Ir para o espaço " + modelData.name
            group: "Espaços"
            onTriggered: commands.accounts.selectSpace(modelData.id)
        }
    }
    Instantiator {
        model: commands.accounts && commands.accounts.spaceMailboxes ? commands.accounts.spaceMailboxes : []
        delegate: Command {
            required property var modelData
            commandId: "mailbox-" + modelData.email
            text: "Abrir a caixa " + modelData.email
            group: "Caixas"
            enabled: !!commands.accounts && commands.accounts.mailbox !== modelData.email
            onTriggered: commands.accounts.selectMailbox(modelData.email)
        }
    }
}
