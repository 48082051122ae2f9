// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui

// The end of the endless list while another page is coming: the list tells it when.
Item {
    id: footer

    property bool shown: false

    width: ListView.view ? ListView.view.width : 0
    height: shown ? progress.height + 32 : 0
    visible: shown

    CircularProgress {
        id: progress
        objectName: "list-more"
        anchors.centerIn: parent
        size: 32
        strokeWidth: 3
    }
}
