// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui

// The message view of the reading area, made anew for every message ("read:" and the uid), so
// no state of one message carries over to the next. Closing or going back clears the selection.
Loader {
    id: slot

    // The message view's file.
    property url viewSource: "qrc:/qt/qml/Kestrim/Mail/MessageView.qml"
    property var mailbox: null
    property var scope: null
    property var services: null
    property SnackBarHost snackHost: null
    property var startCompose: null
    property bool showBack: false
    readonly property string key: active && mailbox && mailbox.selectedUid !== undefined && mailbox.selectedUid !== null
                                  ? "read:" + mailbox.selectedUid : ""

    function reload() {
        if (key === "") {
            source = "";
            return;
        }
        setSource(viewSource, {
            scope: scope, mailbox: mailbox, folder: mailbox.selectedFolder, uid: mailbox.selectedUid,
            snackHost: snackHost, startCompose: startCompose, services: services, showBack: showBack
        });
    }

    objectName: "message-slot"
    onKeyChanged: reload()
    Component.onCompleted: reload()

    Binding {
        target: slot.item
        when: slot.item !== null
        property: "showBack"
        value: slot.showBack
    }
    Connections {
        target: slot.item
        ignoreUnknownSignals: true
        function onBack() { slot.mailbox.clearSelection(); }
        function onCloseRequested() { slot.mailbox.clearSelection(); }
    }
}
