import QtQuick
import Kestrim.Ui

// The look of one snack bar: text on the inverse surface, an optional action and close button.
// SnackBarHost places and sequences them.
Item {
    id: root

    property string text: ""
    property string actionText: ""
    property bool showClose: false
    property real maximumWidth: 560

    signal actionClicked()
    signal closeClicked()

    implicitWidth: Math.min(maximumWidth, layout.implicitWidth)
    implicitHeight: Math.max(48, message.implicitHeight + 28)

    Elevation {
        anchors.fill: parent
        level: 3
        radius: 4
    }
    Rectangle {
        anchors.fill: parent
        radius: 4
        color: Theme.inverseSurface
    }

    Row {
        id: layout
        anchors.verticalCenter: parent.verticalCenter
        x: 16
        spacing: 4

        readonly property real fixedWidth: (action.visible ? action.implicitWidth + 4 : 0) + (close.visible ? close.implicitWidth + 4 : 0)
        implicitWidth: message.implicitWidth + fixedWidth + 16 + (close.visible ? 4 : action.visible ? 8 : 16)

        Text {
            id: message
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.width - 16 - layout.fixedWidth - (close.visible ? 4 : action.visible ? 8 : 16))
            text: root.text
            font: Theme.bodyMedium
            color: Theme.inverseOnSurface
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        TextButton {
            id: action
            visible: root.actionText !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: root.actionText
            contentColor: Theme.inversePrimary
            onClicked: root.actionClicked()
        }
        IconButton {
            id: close
            visible: root.showClose
            anchors.verticalCenter: parent.verticalCenter
            icon.name: "close"
            iconColor: Theme.inverseOnSurface
            tooltip: "Fechar"
            onClicked: root.closeClicked()
        }
    }
}
