// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Full-window loading view: the logo, then a progress bar, or a message with a retry button.
Item {
    id: view
    property string message: ""
    signal retry()

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 24

        KestrimLogo {
            Layout.alignment: Qt.AlignHCenter
        }
        ProgressBar {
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
            Layout.alignment: Qt.AlignHCenter
        }
        Button {
            objectName: "retryButton"
            visible: view.message !== ""
            text: "Tentar de novo"
            Layout.alignment: Qt.AlignHCenter
            onClicked: view.retry()
        }
    }
}
