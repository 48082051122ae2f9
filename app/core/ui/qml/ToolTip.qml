import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A plain tooltip: small text on the inverse surface, shown under its parent after a short delay.
T.ToolTip {
    id: control

    x: parent ? Math.round((parent.width - implicitWidth) / 2) : 0
    y: parent ? parent.height + 4 : 0
    margins: 8
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    delay: 500
    font: Theme.bodySmall
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    implicitWidth: Math.min(320, Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding))
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: control.Theme.inverseOnSurface
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitHeight: 24
        radius: 4
        color: control.Theme.inverseSurface
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 80 }
    }
}
