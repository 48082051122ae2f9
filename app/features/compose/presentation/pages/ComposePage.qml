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
    property Navigation nav: null
    property SnackBarHost snackHost: null

    readonly property alias session: session

    /** @brief The shell's back request: the session decides (it may ask first). Always handled here. */
    function requestBack() {
        session.discard()
        return true
    }

    color: Theme.surface

    // The page covers the mailbox; Tab stays on it.
    FocusArea {
        item: page
        trapTab: page.visible
    }

    TopAppBar {
        id: topBar
        objectName: "compose-topbar"
        width: parent.width
        leading: "back"
        title: session.compose ? session.compose.title : ""
        onLeadingClicked: page.requestBack()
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
