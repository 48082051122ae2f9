// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The signed-in frame until the accounts shell takes its place.
Item {
    id: view
    property string email: ""
    signal signOut()

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16
        KestrimLogo {
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            objectName: "signedInEmail"
            text: view.email
            Layout.alignment: Qt.AlignHCenter
        }
        Button {
            objectName: "signOut"
            text: "Sair"
            Layout.alignment: Qt.AlignHCenter
            onClicked: view.signOut()
        }
    }
}
