// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui

// How to get the app password Google asks for, with a link to Google's page for it.
Rectangle {
    id: help

    signal openRequested()

    implicitHeight: column.implicitHeight + 24
    radius: 8
    color: Qt.rgba(Theme.secondaryContainer.r, Theme.secondaryContainer.g, Theme.secondaryContainer.b, 0.5)

    Column {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 4

        Label {
            width: parent.width
            text: "O Gmail pede uma senha de app, não a senha normal da conta Google:"
            textStyle: Theme.bodyMedium
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        Repeater {
            model: ["1. Ative a verificação em duas etapas na sua conta Google.",
                    "2. Crie uma senha de app com o nome \"Kestrim Mail\".",
                    "3. Cole aqui a senha de 16 letras que o Google mostrar."]

            delegate: Label {
                required property string modelData
                width: column.width
                text: modelData
                textStyle: Theme.bodyMedium
                wrapMode: Text.Wrap
            }
        }
        TextButton {
            objectName: "gmail-help-link"
            leftPadding: 0
            rightPadding: 0
            text: "Abrir senhas de app do Google"
            icon.name: "open_in_new"
            icon.width: 16
            icon.height: 16
            onClicked: help.openRequested()
        }
    }
}
