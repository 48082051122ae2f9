import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A thin scroll bar that widens on hover; attach with `T.ScrollBar.vertical: ScrollBar {}`.
T.ScrollBar {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    padding: 2
    minimumSize: 0.05
    hoverEnabled: true
    visible: policy !== T.ScrollBar.AlwaysOff && size < 1.0

    contentItem: Rectangle {
        implicitWidth: control.interactive ? (control.hovered || control.pressed ? 8 : 4) : 4
        implicitHeight: implicitWidth
        radius: width / 2
        color: control.pressed ? Theme.onSurfaceVariant : Theme.outline
        opacity: control.policy === T.ScrollBar.AlwaysOn || control.active ? 0.8 : 0.0

        Behavior on opacity {
            NumberAnimation { duration: 250 }
        }
        Behavior on implicitWidth {
            NumberAnimation { duration: 100 }
        }
    }
}
