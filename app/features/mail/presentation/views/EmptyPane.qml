// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kestrim.Ui

// The reading area while no message is open.
Rectangle {
    objectName: "empty-pane"
    color: Theme.surface

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 12

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "mail_outline"
            size: 72
            color: Theme.outline
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Selecione uma mensagem para ler"
            textStyle: Theme.bodyLarge
            color: Theme.outline
        }
    }
}
