// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

Image {
    source: "qrc:/assets/brand/kestrim_logo.png"
    height: 120
    implicitHeight: 120
    implicitWidth: width
    fillMode: Image.PreserveAspectFit
    width: sourceSize.height > 0 ? Math.round(sourceSize.width * height / sourceSize.height) : 0
    smooth: true
    mipmap: true
}
