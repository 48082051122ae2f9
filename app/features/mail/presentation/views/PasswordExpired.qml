// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kestrim.Ui

// Shown instead of the mailbox when it could not open because its password changed.
Rectangle {
    id: view

    property string address: ""

    signal updatePassword()
    signal retry()

    color: Theme.surface
    objectName: "password-expired"

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(420, parent.width - 48)
        spacing: 16

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "outlined/lock"
            size: 56
            color: Theme.primary
        }
        Label {
            objectName: "password-expired-title"
            Layout.fillWidth: true
            text: "A senha de " + view.address + " mudou"
            textStyle: Theme.headlineSmall
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            text: "Informe a senha nova para continuar usando esta caixa."
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        FilledButton {
            objectName: "update-password"
            Layout.alignment: Qt.AlignHCenter
            text: "Atualizar senha"
            Accessible.name: text
            onClicked: view.updatePassword()
        }
        TextButton {
            objectName: "password-retry"
            Layout.alignment: Qt.AlignHCenter
            text: "Tentar de novo"
            Accessible.name: text
            onClicked: view.retry()
        }
    }
}
