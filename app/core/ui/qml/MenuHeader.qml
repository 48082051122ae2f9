import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A row of a Menu that cannot be chosen: an optional icon and a label, 32 high.
T.MenuItem {
    id: control

    property color textColor: Theme.onSurfaceVariant

    enabled: false
    font: Theme.titleSmall
    leftPadding: 12
    rightPadding: 12
    spacing: 8
    icon.width: 16
    icon.height: 16
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 32

    contentItem: Row {
        spacing: control.spacing

        Icon {
            visible: control.icon.name !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: control.icon.name
            size: control.icon.width
            color: control.icon.color.a > 0 ? control.icon.color : control.textColor
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: control.textColor
            elide: Text.ElideRight
        }
    }

    background: null
}
