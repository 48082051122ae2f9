// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui

// The floating compose window over the mailbox screen: docked at the lower right (resizable from
// its top and left edges), minimised to its title bar, or enlarged over a dimmed backdrop. One
// session lives in it per opening; switching layouts only moves and sizes the frame, so the
// typed text, cursor and focus stay.
Item {
    id: root

    /** The ComposeHostCubit. */
    property var host: null
    property var services: null
    property var accounts: null
    property SnackBarHost snackHost: null

    readonly property bool open: host ? host.isOpen : false
    readonly property bool minimized: open && host.minimized
    readonly property bool maximized: open && host.maximized
    readonly property rect box: !open ? Qt.rect(0, 0, 0, 0)
                                : maximized ? host.maximizedBox(width, height)
                                : host.dockedBox(width, height, host.wantedWidth, host.wantedHeight)
    readonly property alias frame: frame
    /** Whether the keyboard is in the compose window (its keys are then never the mailbox's). */
    readonly property bool hasFocus: frameFocus.containsFocus
    readonly property ComposeSession session: sessionLoader.item as ComposeSession

    // A new session number means a new session; the same number keeps the one there is.
    readonly property int sessionKey: open ? host.sessionId : 0
    onSessionKeyChanged: remakeSession()
    Component.onCompleted: remakeSession()

    // The session comes from its file with what it needs handed in, so nothing here reads this
    // file's ids from inside a component (a Loader makes no component bound to its file in Qt 6.4).
    function remakeSession() {
        sessionLoader.source = ""
        if (sessionKey <= 0)
            return
        sessionLoader.setSource("ComposeSession.qml", {
            draft: Qt.binding(function () { return root.host.draft }),
            services: Qt.binding(function () { return root.services }),
            accounts: Qt.binding(function () { return root.accounts }),
            snackHost: Qt.binding(function () { return root.snackHost })
        })
    }
    Connections {
        target: root.session
        function onCloseRequested() { root.host.dismiss() }
    }

    onMinimizedChanged: {
        if (!minimized && session)
            Later.call(root._restoreFocus)
    }

    function _restoreFocus() {
        if (session && !minimized)
            session.restoreFocus()
    }

    visible: open

    // Tab and Shift+Tab cycle inside the window, docked, minimised or enlarged; a click elsewhere
    // is the only way out.
    FocusArea {
        id: frameFocus
        item: frame
        trapTab: root.open
    }

    MouseArea {
        id: backdrop
        objectName: "compose-backdrop"
        anchors.fill: parent
        visible: root.maximized
        acceptedButtons: Qt.AllButtons
        onClicked: root.host.toggleMaximized()
        onWheel: (wheel) => { wheel.accepted = true }
        Accessible.role: Accessible.Button
        Accessible.name: "Sair da tela cheia"

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.54)
        }
    }

    FocusScope {
        id: frame
        objectName: "compose-window"
        x: root.box.x
        y: root.minimized ? root.height - titleBar.height : root.box.y
        width: root.box.width
        height: root.minimized ? titleBar.height : root.box.height
        visible: root.open
        Accessible.role: Accessible.Window
        Accessible.name: titleBar.title

        Keys.onEscapePressed: (event) => {
            if (root.maximized) {
                root.host.toggleMaximized()
                event.accepted = true
            } else {
                event.accepted = false
            }
        }

        // Swallows clicks and wheel turns so they do not reach the mailbox screen below.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: (wheel) => { wheel.accepted = true }
        }

        Elevation {
            anchors.fill: parent
            level: 5
            radius: 12
        }
        PartRoundedRect {
            anchors.fill: parent
            radius: 12
            roundBottom: root.maximized
            color: Theme.surface
        }
        PartRoundedRect {
            width: parent.width
            height: titleBar.height
            radius: 12
            roundBottom: false
            color: Theme.surfaceContainerHighest
        }

        TitleBar {
            id: titleBar
            width: parent.width
            color: "transparent"
            title: root.open ? root.host.title : ""
            minimized: root.minimized
            maximized: root.maximized
            onToggleMinimized: root.host.toggleMinimized()
            onToggleMaximized: root.host.toggleMaximized()
            onCloseClicked: {
                if (root.session)
                    root.session.discard()
            }
        }

        Item {
            id: formBox
            objectName: "compose-form-box"
            y: titleBar.height
            width: parent.width
            height: root.minimized || !root.open ? 0 : root.host.formHeight(root.box.height)
            visible: !root.minimized
            clip: true

            Loader {
                id: sessionLoader
                anchors.fill: parent
                focus: true
            }
        }

        ResizeHandle {
            objectName: "compose-resize-top"
            visible: !root.minimized && !root.maximized
            x: 12
            width: parent.width - 12
            height: 6
            window: frame
            vertical: true
            onDragged: (dx, dy) => root.host.dragGrip(0, dx, dy, root.width, root.height)
        }
        ResizeHandle {
            objectName: "compose-resize-left"
            visible: !root.minimized && !root.maximized
            y: 12
            width: 6
            height: parent.height - 12
            window: frame
            horizontal: true
            onDragged: (dx, dy) => root.host.dragGrip(1, dx, dy, root.width, root.height)
        }
        ResizeHandle {
            objectName: "compose-resize-corner"
            visible: !root.minimized && !root.maximized
            width: 14
            height: 14
            window: frame
            horizontal: true
            vertical: true
            keyboard: true
            Accessible.role: Accessible.Grip
            Accessible.name: "Redimensionar janela"
            Accessible.description: "Setas para a esquerda e para cima aumentam a janela; para a direita e para baixo, diminuem."
            onDragged: (dx, dy) => root.host.dragGrip(2, dx, dy, root.width, root.height)
        }
    }
}
