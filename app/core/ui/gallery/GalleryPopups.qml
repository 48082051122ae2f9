import QtQuick
import Kestrim.Ui

// The kit's pop-ups, opened over a plain page: `view` picks "dialog", "drawer", "time",
// "autocomplete", "dropdown" or "snackbar"; `seed` and `dark` pick the theme.
Rectangle {
    id: page

    property string view: "dialog"
    property color seed: "#E0A526"
    property bool dark: false

    Theme.seed: seed
    Theme.brightness: dark ? Theme.Dark : Theme.Light
    implicitWidth: 900
    implicitHeight: 640
    color: Theme.surface

    Column {
        x: 24
        y: 24
        spacing: 16

        Label { text: "Kestrim Mail"; textStyle: Theme.titleLarge }
        TextField {
            id: recipient
            width: 360
            label: "Para"
            text: "an"
        }
        Label { text: "Texto de fundo da página, para ver o véu dos diálogos."; color: Theme.onSurfaceVariant }
    }

    AutocompletePopup {
        target: recipient
        active: page.view === "autocomplete"
        highlightedIndex: 1
        model: [
            { name: "Ana Souza", email: "ana@kestrim.com" },
            { name: "", email: "anderson@exemplo.com.br" },
            { name: "Mariana Lima", email: "mariana@kestrim.com" }
        ]
    }

    DropDown {
        id: dropdown
        x: 420
        y: 76
        width: 260
        label: "Espaço"
        textRole: "name"
        iconRole: "icon"
        iconColorRole: "color"
        currentIndex: 0
        model: [
            { name: "Pessoal", icon: "person_outline", color: "#16A34A" },
            { name: "Trabalho", icon: "work_outline", color: "#2563EB" },
            { name: "Loja", icon: "outlined/storefront", color: "#DC2626" }
        ]
    }

    Dialog {
        id: dialog
        title: "Ligar caixa de e-mail"
        preferredWidth: 420

        Label {
            width: parent.width
            text: "Informe o endereço e a senha da caixa que você quer ver aqui."
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
        }
        SegmentedButton {
            width: parent.width
            currentValue: ""
            model: [
                { value: "", text: "Kestrim Mail", icon: "outlined/mail" },
                { value: "gmail", text: "Gmail", icon: "alternate_email" }
            ]
        }
        TextField { width: parent.width; label: "E-mail"; text: "ana@gmail.com" }
        TextField { width: parent.width; label: "Senha da caixa"; password: true; errorText: "Senha incorreta." }

        actions: [
            TextButton { text: "Cancelar" },
            FilledButton { text: "Ligar" }
        ]
    }

    Drawer {
        id: drawer

        Column {
            width: parent.width
            ListRow { width: parent.width; title: "Entrada"; leadingIcon: "outlined/inbox"; trailingText: "3"; selected: true; radius: 28 }
            ListRow { width: parent.width; title: "Enviados"; leadingIcon: "outlined/send"; radius: 28 }
            ListRow { width: parent.width; title: "Lixeira"; leadingIcon: "delete_outline"; radius: 28 }
            Divider { width: parent.width }
            ListRow { width: parent.width; title: "Sair"; leadingIcon: "logout"; radius: 28 }
        }
    }

    TimePickerDialog {
        id: timePicker
        helpText: "Avisar a partir de"
        hour: 18
        minute: 30
    }

    SnackBarHost {
        id: snacks
        anchors.fill: parent
        autoHide: false
    }

    Timer {
        running: true
        interval: 100
        onTriggered: {
            if (page.view === "dialog")
                dialog.open();
            else if (page.view === "drawer")
                drawer.open();
            else if (page.view === "time")
                timePicker.open();
            else if (page.view === "dropdown")
                dropdown.popup.open();
            else if (page.view === "snackbar")
                snacks.show("Mensagem movida para Arquivo.", { action: "Desfazer" });
            else if (page.view === "autocomplete")
                recipient.forceActiveFocus();
        }
    }
}
