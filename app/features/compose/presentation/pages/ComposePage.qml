// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui

// A compose session on a full page, for narrow windows or where no mailbox is open. Going back
// runs the session's discard, so nothing typed is dropped without asking.
Rectangle {
    id: page
    objectName: "compose-page"

    /** The opening draft (a Draft value), or undefined for a new message. */
    property var draft: undefined
    property var services: null
    property var accounts: null
    property var nav: null
    property var snackHost: null

    readonly property alias session: session

    /** @brief The shell's back request: the session decides (it may ask first). Always handled here. */
    function requestBack() {
        session.discard()
        return true
    }

    color: Theme.surface

    Rectangle {
        id: topBar
        width: parent.width
        height: 64
        color: Theme.surface

        IconButton {
            id: back
            objectName: "compose-back"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            icon.name: "arrow_back"
            tooltip: "Voltar"
            Accessible.name: tooltip
            onClicked: page.requestBack()
        }
        Text {
            anchors.left: back.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: session.compose ? session.compose.title : ""
            font: Theme.titleLarge
            color: Theme.onSurface
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    ComposeSession {
        id: session
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        focus: true
        draft: page.draft
        services: page.services
        accounts: page.accounts
        snackHost: page.snackHost
        onCloseRequested: {
            if (page.nav)
                page.nav.pop(page)
        }
    }

    Keys.onBackPressed: (event) => {
        page.requestBack()
        event.accepted = true
    }
    // The top-left corner of the page's own keyboard order.
    Component.onCompleted: session.forceActiveFocus()
}
