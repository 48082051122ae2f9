// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// The logo, 120 high; the width follows the image's proportions.
Item {
    implicitHeight: 120
    implicitWidth: logo.sourceSize.height > 0 ? Math.round(logo.sourceSize.width * implicitHeight / logo.sourceSize.height) : 0

    Image {
        id: logo
        anchors.fill: parent
        source: "qrc:/assets/brand/kestrim_logo.png"
        smooth: true
        mipmap: true
    }
}
