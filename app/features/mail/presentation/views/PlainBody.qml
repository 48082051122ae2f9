// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// A message's plain-text body, with the pointer of a drag that selects in it, so a drag held
// past the column's edge can go on extending the selection as the column scrolls.
SelectableText {
    id: plain

    readonly property alias dragHandler: drag
    readonly property bool selecting: drag.active

    function extendSelection(x, y) {
        plain.moveCursorSelection(plain.positionAt(x, y), TextEdit.SelectCharacters);
    }

    PointHandler {
        id: drag
        acceptedButtons: Qt.LeftButton
        target: null
    }
}
