// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui

// The compose window's title bar: the title, then minimise (or open), full screen (or leave it)
// and close. A click on its free part minimises or opens a docked window.
Rectangle {
    id: bar

    property string title: ""
    property bool minimized: false
    property bool maximized: false

    signal toggleMinimized()
    signal toggleMaximized()
    signal closeClicked()

    implicitHeight: 48
    color: Theme.surfaceContainerHighest

    TapHandler {
        enabled: !bar.maximized
        onTapped: bar.toggleMinimized()
    }

    Text {
        textFormat: Text.PlainText
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: buttons.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: bar.title
        font: Theme.titleSmall
        color: Theme.onSurface
        elide: Text.ElideRight
        Accessible.role: Accessible.TitleBar
        Accessible.name: text
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter

        IconButton {
            objectName: "compose-minimize"
            icon.name: bar.minimized ? "expand_less" : "minimize"
            tooltip: bar.minimized ? "Abrir" : "Minimizar"
            Accessible.name: tooltip
            focusPolicy: Qt.TabFocus
            onClicked: bar.toggleMinimized()
        }
        IconButton {
            objectName: "compose-maximize"
            anchors.verticalCenter: parent.verticalCenter
            iconSize: 20
            icon.name: bar.maximized ? "close_fullscreen" : "open_in_full"
            tooltip: bar.maximized ? "Sair da tela cheia" : "Tela cheia"
            Accessible.name: tooltip
            focusPolicy: Qt.TabFocus
            onClicked: bar.toggleMaximized()
        }
        IconButton {
            objectName: "compose-close"
            icon.name: "close"
            tooltip: "Fechar"
            Accessible.name: tooltip
            focusPolicy: Qt.TabFocus
            onClicked: bar.closeClicked()
        }
    }
}
