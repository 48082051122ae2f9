import QtQuick
import QtQuick.Layouts
import Kestrim.Ui

// One theme's worth of components for the gallery.
Rectangle {
    id: panel

    property color seed: "#E0A526"
    property bool dark: false

    Theme.seed: seed
    Theme.brightness: dark ? Theme.Dark : Theme.Light
    color: Theme.surface
    implicitWidth: 660
    implicitHeight: content.implicitHeight + 48

    component Section: Label {
        textStyle: Theme.titleSmall
        color: Theme.onSurfaceVariant
        topPadding: 8
    }

    ColumnLayout {
        id: content
        x: 24
        y: 24
        width: panel.width - 48
        spacing: 12

        Label {
            text: (panel.dark ? "Escuro" : "Claro") + " · semente " + panel.seed.toString().toUpperCase()
            textStyle: Theme.titleLarge
        }

        Section { text: "Botões" }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            FilledButton { text: "Enviar"; icon.name: "send" }
            TonalButton { text: "Escrever"; icon.name: "edit" }
            OutlinedButton { text: "Responder"; icon.name: "reply" }
            TextButton { text: "Mostrar imagens" }
            ElevatedButton { text: "Elevado" }
            FilledButton { text: "Desativado"; enabled: false }
            FilledButton { text: "Entrar"; busy: true }
            FilledButton { text: "Enviar"; busy: true; busyText: "Enviando" }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            IconButton { icon.name: "menu"; tooltip: "Menu" }
            IconButton { icon.name: "star"; kind: IconButton.Filled }
            IconButton { icon.name: "edit"; kind: IconButton.Tonal }
            IconButton { icon.name: "outlined/inbox"; kind: IconButton.Outlined }
            IconButton { icon.name: "star_outline"; checkable: true; checked: true }
            IconButton { icon.name: "delete_outline"; enabled: false }
            IconButton { icon.name: "more_vert"; iconSize: 20 }
            Fab { text: "Escrever"; icon.name: "edit" }
            Fab { icon.name: "add"; kind: Fab.Secondary }
        }

        Section { text: "Campos" }
        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 16
            rowSpacing: 8
            TextField { Layout.fillWidth: true; label: "E-mail"; text: "ana@kestrim.com" }
            TextField { Layout.fillWidth: true; label: "Nome"; variant: TextField.Filled; leadingIcon: "person_outline" }
            TextField { Layout.fillWidth: true; label: "Assunto"; text: "Reunião de quinta"; maximumLength: 40; supportingText: "Obrigatório" }
            TextField { Layout.fillWidth: true; label: "Senha"; text: "segredo"; password: true; errorText: "Senha incorreta." }
            TextField {
                Layout.fillWidth: true
                variant: TextField.Filled
                dense: true
                radius: 28
                showIndicator: false
                fillColor: Theme.surfaceContainerHigh
                leadingIcon: "search"
                placeholderText: "Pesquisar e-mail"
                trailing: Component { IconButton { icon.name: "tune"; tooltip: "Filtros da busca" } }
            }
            DropDown {
                Layout.fillWidth: true
                label: "Espaço"
                textRole: "name"
                iconRole: "icon"
                iconColorRole: "color"
                model: [
                    { name: "Pessoal", icon: "person_outline", color: "#16A34A" },
                    { name: "Trabalho", icon: "work_outline", color: "#2563EB" }
                ]
            }
        }

        Section { text: "Seleção" }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            CheckBox { text: "Nenhuma" }
            CheckBox { text: "Marcada"; checked: true }
            CheckBox { text: "Parcial"; tristate: true; checkState: Qt.PartiallyChecked }
            CheckBox { text: "Erro"; error: true; checked: true }
            CheckBox { text: "Desativada"; enabled: false; checked: true }
            Switch { }
            Switch { checked: true }
        }
        SegmentedButton {
            width: 420
            currentValue: "always"
            model: [
                { value: "always", text: "Sempre", icon: "outlined/notifications_active" },
                { value: "schedule", text: "No horário", icon: "outlined/schedule" },
                { value: "off", text: "Nunca", icon: "outlined/notifications_off" }
            ]
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            FilterChip { text: "Não lidos"; checked: true }
            FilterChip { text: "Com anexo"; icon.name: "attach_file" }
            InputChip { text: "Ana Souza"; tooltip: "ana@kestrim.com" }
            InputChip { text: "bruno@kestrim.com"; compact: true }
            ActionChip { text: "relatorio.pdf (1,2 MB)"; icon.name: "attach_file" }
            ActionChip { text: "foto.jpg"; icon.name: "image" }
        }

        Section { text: "Listas e cartões" }
        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            Card {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                kind: Card.Outlined
                padding: 0
                Column {
                    width: parent.width
                    ListRow { width: parent.width; title: "Entrada"; leadingIcon: "outlined/inbox"; trailingText: "12"; selected: true; radius: 28 }
                    ListRow {
                        width: parent.width
                        title: "Ana Souza"
                        subtitle: "ana@kestrim.com"
                        leading: Component { Avatar { text: "Ana Souza" } }
                        trailing: Component { Badge { count: 3 } }
                    }
                    ListRow { width: parent.width; title: "Rascunhos"; leadingIcon: "outlined/drafts"; dense: true }
                    ExpansionRow {
                        width: parent.width
                        title: "Notificações"
                        subtitle: "Sempre"
                        leadingIcon: "outlined/notifications"
                        expanded: true
                        dense: true
                        Label { x: 56; height: 32; text: "Conteúdo aberto"; color: Theme.onSurfaceVariant }
                    }
                }
            }
            Column {
                Layout.alignment: Qt.AlignTop
                spacing: 12
                Card {
                    kind: Card.Elevated
                    width: 200
                    Label { width: 168; text: "Cartão elevado"; textStyle: Theme.titleMedium }
                }
                Card {
                    kind: Card.Filled
                    width: 200
                    Label { width: 168; text: "Cartão preenchido"; textStyle: Theme.titleMedium }
                }
                Row {
                    spacing: 12
                    Avatar { text: "bruno" }
                    Avatar { iconName: "outlined/storefront"; color: Qt.rgba(0.086, 0.639, 0.290, 0.2); contentColor: "#16A34A" }
                    Avatar { text: "Ç"; size: 28 }
                    Item {
                        width: 24
                        height: 40
                        Icon { anchors.centerIn: parent; name: "outlined/inbox" }
                        Badge { dot: true; dotSize: 8; x: 16; y: 6 }
                    }
                    Badge { count: 1000; anchors.verticalCenter: parent.verticalCenter }
                }
            }
        }

        Section { text: "Progresso" }
        RowLayout {
            Layout.fillWidth: true
            spacing: 24
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 16
                LinearProgress { Layout.fillWidth: true; value: 0.6 }
                LinearProgress { Layout.fillWidth: true; indeterminate: true }
            }
            CircularProgress { indeterminate: false; value: 0.7 }
            CircularProgress { }
            CircularProgress { size: 16; strokeWidth: 2 }
        }

        Section { text: "Avisos" }
        Banner {
            Layout.fillWidth: true
            iconName: "outlined/lock"
            text: "A senha de ana@gmail.com mudou. Informe a senha nova para continuar usando esta caixa."
            actions: [
                TextButton { text: "Tentar de novo" },
                TextButton { text: "Atualizar senha" }
            ]
        }
        Column {
            spacing: 8
            SnackBar { text: "Mensagem arquivada" ; actionText: "Desfazer"; width: implicitWidth }
            SnackBar { text: "Sem conexão com o servidor."; showClose: true; width: implicitWidth }
        }

        GalleryShell { Layout.fillWidth: true }

        Section { text: "Menus e dicas" }
        // Opened once the layout has settled, so that they sit where their anchors ended up.
        Timer {
            running: true
            interval: 400
            onTriggered: {
                menu.open();
                tip.open();
            }
        }
        Item {
            Layout.fillWidth: true
            implicitHeight: 290

            IconButton {
                id: tipAnchor
                icon.name: "reply_all"
                ToolTip { id: tip; delay: 0; text: "Responder a todos" }
            }
            Item {
                id: menuAnchor
                x: 200
                y: 0
                Menu {
                    id: menu
                    closePolicy: Menu.NoAutoClose
                    MenuHeader { text: "Trabalho"; icon.name: "work_outline"; icon.color: "#2563EB" }
                    MenuItem { text: "ana@kestrim.com"; icon.name: "check"; icon.width: 18 }
                    MenuItem { text: "time@kestrim.com"; icon.name: "outlined/mail"; icon.width: 18 }
                    MenuItem { text: "Desativado"; enabled: false }
                    MenuDivider {}
                    MenuItem { text: "Contas e espaços"; icon.name: "manage_accounts"; icon.width: 18 }
                }
            }
        }
    }
}
