// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrim.Ui
import Kestrim.Accounts

// Creates a space, or edits the name, colour and icon of one. Closes once the service took it;
// a failure stays under the form for another try.
Dialog {
    id: dialog

    /** The AccountsCubit (requestCreateSpace, requestUpdateSpace). */
    property var accounts: null
    /** The space being edited (a space map), or null to create one. */
    property var editing: null

    readonly property bool creating: !editing
    readonly property var colorChoices: ["#E0A526", "#2563EB", "#16A34A", "#9333EA", "#DC2626", "#0891B2", "#DB2777", "#64748B"]
    readonly property var iconChoices: ["person", "work", "home", "store", "school", "groups", "favorite", "star"]

    property string color: editing ? String(editing.color).toUpperCase() : "#16A34A"
    property string icon: editing ? editing.icon : "store"
    property bool busy: false
    property string error: ""
    readonly property color chosenColor: Spaces.colorFromHex(color)

    function submit() {
        if (busy)
            return;
        const name = nameField.text;
        if (name.trim() === "") {
            error = "Dê um nome ao espaço.";
            return;
        }
        busy = true;
        error = "";
        const self = dialog;
        const request = creating ? accounts.requestCreateSpace(name, color, icon)
                                 : accounts.requestUpdateSpace(editing.id, name, color, icon);
        request.then(self, function (message) {
            // A dialog closed (or destroyed) meanwhile has nothing left to show.
            if (self.visible !== true)
                return;
            if (message === undefined || message === null) {
                self.close();
            } else {
                self.busy = false;
                self.error = message;
            }
        });
    }

    title: creating ? "Novo espaço" : "Editar espaço"
    preferredWidth: 380
    bodySpacing: 12

    TextField {
        id: nameField
        objectName: "space-name"
        width: parent.width
        label: "Nome"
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
                objectName: "space-color-" + modelData
                radius: 16
                color: Spaces.colorFromHex(modelData)
                tooltip: modelData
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
                objectName: "space-icon-" + modelData
                icon.name: Spaces.spaceIcon(modelData)
                tooltip: modelData
                checked: chosen
                Accessible.checkable: true
                iconColor: dialog.chosenColor
                containerColor: chosen ? Qt.rgba(dialog.chosenColor.r, dialog.chosenColor.g, dialog.chosenColor.b, 0.2)
                                       : "transparent"
                onClicked: dialog.icon = modelData
            }
        }
    }

    Label {
        objectName: "space-error"
        visible: dialog.error !== ""
        width: parent.width
        text: dialog.error
        color: Theme.error
        wrapMode: Text.Wrap
    }

    actions: [
        TextButton {
            objectName: "space-cancel"
            text: "Cancelar"
            enabled: !dialog.busy
            onClicked: dialog.close()
        },
        FilledButton {
            objectName: "space-submit"
            text: dialog.creating ? "Criar" : "Salvar"
            enabled: !dialog.busy
            onClicked: dialog.submit()
        }
    ]
}
