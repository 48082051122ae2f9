// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Html

// A message's HTML body, with the pointer of a drag that selects in it: the handler sits on the
// view, so it sees the press before the view takes the grab, and the moves after.
HtmlView {
    readonly property alias dragHandler: drag

    PointHandler {
        id: drag
        acceptedButtons: Qt.LeftButton
        target: null
    }
}
