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

    // An alert, so screen readers speak it as it appears.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    implicitWidth: Math.min(maximumWidth, 16 + message.implicitWidth + (root.hasTrailing ? 8 + trailingWidth : 16))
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

    // Visibility is derived from the properties, not read back from the items: an item inside a
    // hidden parent always reads as hidden.
    readonly property bool hasAction: actionText !== ""
    readonly property bool hasTrailing: hasAction || showClose
    readonly property real trailingWidth: hasTrailing ? trailingRow.implicitWidth + (showClose ? 4 : 8) : 0

    Text {
        id: message
        textFormat: Text.PlainText
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - 16 - (root.hasTrailing ? root.trailingWidth + 8 : 16)
        text: root.text
        font: Theme.bodyMedium
        color: Theme.inverseOnSurface
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }

    Row {
        id: trailingRow
        visible: root.hasTrailing
        anchors.right: parent.right
        anchors.rightMargin: root.showClose ? 4 : 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        TextButton {
            id: actionButton
            objectName: "snackBarAction"
            visible: root.hasAction
            anchors.verticalCenter: parent.verticalCenter
            text: root.actionText
            contentColor: Theme.inversePrimary
            onClicked: root.actionClicked()
        }
        IconButton {
            id: closeButton
            objectName: "snackBarClose"
            visible: root.showClose
            anchors.verticalCenter: parent.verticalCenter
            icon.name: "close"
            iconColor: Theme.inverseOnSurface
            tooltip: "Fechar"
            onClicked: root.closeClicked()
        }
    }
}
