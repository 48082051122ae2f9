// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui

// The pushed message screen of the narrow layout, while the full message page is not part of
// the build: the message view with a back action that leaves the page.
Rectangle {
    id: page

    property var scope: null
    property var mailbox: null
    property string folder: ""
    property var uid: null
    property var nav: null
    property var startCompose: null

    objectName: "message-page"
    color: Theme.surface

    MessageViewStandIn {
        anchors.fill: parent
        scope: page.scope
        mailbox: page.mailbox
        folder: page.folder
        uid: page.uid
        startCompose: page.startCompose
        showBack: true
        onBack: page.nav.pop(page)
    }
}
