// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kestrim.Ui

// The signed-in frame until the accounts shell takes its place.
Rectangle {
    id: view
    property string email: ""
    signal signOut()

    color: Theme.surface

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16
        KestrimLogo {
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            objectName: "signedInEmail"
            text: view.email
            textStyle: Theme.titleMedium
            color: Theme.onSurface
            Layout.alignment: Qt.AlignHCenter
        }
        TonalButton {
            objectName: "signOut"
            text: "Sair"
            icon.name: "logout"
            Layout.alignment: Qt.AlignHCenter
            onClicked: view.signOut()
        }
    }
}
