// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

Item {
    property real size: 32
    implicitWidth: size
    implicitHeight: size

    Image {
        anchors.fill: parent
        source: "qrc:/assets/brand/kestrim_symbol.png"
        sourceSize: Qt.size(256, 256)
        smooth: true
        mipmap: true
    }
}
