// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Window

// The logo, 120 high; the width follows the image's proportions. Decoded at the size it is shown:
// the full picture would hold a megabyte in the image cache.
Item {
    id: root

    implicitHeight: 120
    implicitWidth: logo.implicitHeight > 0 ? Math.round(logo.implicitWidth * implicitHeight / logo.implicitHeight) : 0

    Image {
        id: logo
        anchors.fill: parent
        source: "qrc:/assets/brand/kestrim_logo.png"
        sourceSize.height: Math.ceil(root.implicitHeight * Screen.devicePixelRatio)
        smooth: true
        mipmap: true
    }
}
