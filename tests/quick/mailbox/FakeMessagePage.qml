// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui

// Stands in for the pushed message page: the message view with a back action that leaves it.
Rectangle {
    id: page

    property var scope: null
    property var mailbox: null
    property string folder: ""
    property var uid: null
    property var nav: null
    property var startCompose: null
    property var services: null
    property var snackHost: null

    objectName: "message-page"
    color: Theme.surface

    FakeMessageView {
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
