// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import Kestrim.Mail

// Names a new inbox tab or edits a custom one: name, colour (or the space's) and icon. It only
// hands the tab back through `saved`; the page sends it.
Dialog {
    id: dialog

    /** The custom tab being edited (a tab map), or null for a new one. */
    property var editing: null

    // "" stands for the space's colour.
    readonly property var colorChoices: ["", "#DC2626", "#EA580C", "#CA8A04", "#16A34A", "#0D9488", "#2563EB", "#7C3AED", "#DB2777"]
    readonly property var iconChoices: ["label", "store", "work", "star", "favorite", "receipt", "payments", "school",
                                        "flight", "home", "shopping", "health", "newspaper", "family"]

    property string color: editing && editing.color ? editing.color : ""
    property string icon: editing && editing.icon ? editing.icon : "label"
    readonly property string trimmedName: nameField.text.trim()
    readonly property bool canSave: trimmedName !== "" && trimmedName.length <= 30

    /** The tab to save: the edited tab's id (empty for a new tab), the name, icon and colour ("" for none). */
    signal saved(var tab)

    function submit() {
        if (!canSave)
            return;
        saved({ id: editing ? editing.id : "", name: trimmedName, icon: icon, color: color, hidden: false });
        close();
    }

    title: editing ? "Editar aba" : "Nova aba"
    preferredWidth: 400
    bodySpacing: 12

    TextField {
        id: nameField
        objectName: "tab-name"
        width: parent.width
        label: "Nome"
        placeholderText: "Clientes, Contas, Escola..."
        maximumLength: 30
        focus: true
        text: dialog.editing ? dialog.editing.name : ""
        onAccepted: dialog.submit()
    }

    Label {
        text: "Cor"
        textStyle: Theme.labelLarge
    }
    Flow {
        width: parent.width
        spacing: 8

        Repeater {
            model: dialog.colorChoices

            delegate: ColorSwatch {
                required property string modelData
                readonly property bool spaceColor: modelData === ""
                objectName: "tab-color-" + (spaceColor ? "space" : modelData)
                radius: 16
                color: spaceColor ? Theme.primary : MailRules.tabColor(modelData, Theme.primary)
                tooltip: spaceColor ? "Cor do espaço" : modelData
                icon.name: spaceColor ? "auto_awesome" : ""
                iconSize: 14
                selected: dialog.color === modelData
                onClicked: dialog.color = modelData
            }
        }
    }

    Label {
        text: "Ícone"
        textStyle: Theme.labelLarge
    }
    Flow {
        width: parent.width
        spacing: 4

        Repeater {
            model: dialog.iconChoices

            delegate: IconButton {
                required property string modelData
                readonly property bool chosen: dialog.icon === modelData
                objectName: "tab-icon-" + modelData
                icon.name: MailRules.tabIcon(modelData)
                tooltip: modelData
                checked: chosen
                Accessible.checkable: true
                containerColor: chosen ? Theme.secondaryContainer : "transparent"
                iconColor: chosen ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
                onClicked: dialog.icon = modelData
            }
        }
    }

    actions: [
        TextButton {
            objectName: "tab-cancel"
            text: "Cancelar"
            onClicked: dialog.close()
        },
        FilledButton {
            objectName: "tab-save"
            text: "Salvar"
            enabled: dialog.canSave
            onClicked: dialog.submit()
        }
    ]
}
