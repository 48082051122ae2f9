// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

Image {
    property real size: 32
    source: "qrc:/assets/brand/kestrim_symbol.png"
    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    sourceSize: Qt.size(256, 256)
    smooth: true
    mipmap: true
}
