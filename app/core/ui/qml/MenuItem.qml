import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// One entry of a Menu: optional leading icon (`icon.name`, `icon.color`, `icon.width`), the text,
// and a check mark when checkable and checked. 48 high, 32 when `dense`.
T.MenuItem {
    id: control

    property bool dense: false
    property color textColor: enabled ? Theme.onSurface : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
    property color iconColor: !enabled ? textColor : icon.color.a > 0 ? icon.color : Theme.onSurfaceVariant

    Accessible.onPressAction: clicked()
    hoverEnabled: true
    font: Theme.bodyLarge
    leftPadding: 12
    rightPadding: 12
    spacing: 12
    icon.width: 24
    icon.height: 24
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: dense ? 32 : 48

    contentItem: Row {
        spacing: control.spacing

        Icon {
            visible: control.icon.name !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: control.icon.name
            size: control.icon.width
            color: control.iconColor
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, (control.menu ? (control.menu as Menu).maximumWidth : 320) - 80)
            text: control.text
            font: control.font
            color: control.textColor
            elide: Text.ElideRight
        }
        Icon {
            visible: control.checkable && control.checked
            anchors.verticalCenter: parent.verticalCenter
            name: "check"
            size: 24
            color: control.textColor
        }
    }

    background: Item {
        implicitWidth: 112

        StateLayer {
            anchors.fill: parent
            baseColor: Theme.onSurface
            hovered: control.highlighted || control.hovered
            pressed: control.down
        }
    }
}
