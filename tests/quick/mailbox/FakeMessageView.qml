// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kestrim.Ui

// Stands in for the message view: the subject of the selected message, and back or close.
Rectangle {
    id: view

    property var scope: null
    property var mailbox: null
    property string folder: ""
    property var uid: null
    property var snackHost: null
    property var startCompose: null
    property var services: null
    property bool showBack: true

    signal back()
    signal closeRequested()

    color: Theme.surface

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        IconButton {
            objectName: view.showBack ? "back-to-list" : "close-message"
            icon.name: view.showBack ? "arrow_back" : "close"
            tooltip: view.showBack ? "Voltar" : "Fechar"
            Accessible.name: tooltip
            onClicked: view.showBack ? view.back() : view.closeRequested()
        }
        Label {
            objectName: "message-subject"
            Layout.fillWidth: true
            Layout.leftMargin: 8
            text: view.mailbox && view.mailbox.selected && view.mailbox.selected.uid === view.uid
                  ? view.mailbox.selected.subject : ""
            textStyle: Theme.titleLarge
            wrapMode: Text.Wrap
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
