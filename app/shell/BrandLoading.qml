// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kestrim.Ui

// Full-window loading view: the logo, then a progress bar, or a message with a retry button.
Rectangle {
    id: view
    property string message: ""
    signal retry()

    color: Theme.surface

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 24

        KestrimLogo {
            objectName: "brand-logo"
            Layout.alignment: Qt.AlignHCenter
        }
        LinearProgress {
            objectName: "loadingProgress"
            visible: view.message === ""
            indeterminate: true
            Layout.preferredWidth: 160
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            objectName: "loadingMessage"
            visible: view.message !== ""
            text: view.message
            textStyle: Theme.bodyLarge
            color: Theme.onSurface
            horizontalAlignment: Text.AlignHCenter
            Layout.alignment: Qt.AlignHCenter
        }
        OutlinedButton {
            objectName: "retryButton"
            visible: view.message !== ""
            text: "Tentar de novo"
            Layout.alignment: Qt.AlignHCenter
            onClicked: view.retry()
        }
    }
}
