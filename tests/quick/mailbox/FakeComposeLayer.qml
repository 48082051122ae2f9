// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui

// Stands in for the compose layer: records what it was asked to start.
ComposeLayerBase {
    property var host: null
    property var accounts: null
    property var services: null
    property var nav: null
    property var snackHost: null
    property bool mailboxOpen: true
    property var started: []

    objectName: "compose-layer"
    function startCompose(draft) {
        started = started.concat([draft === undefined ? "new" : draft]);
    }
}
