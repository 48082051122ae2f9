import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// The compact message tile (below 720 wide): the avatar that checks the row, sender over
// subject, and the date with the star under it.
Item {
    id: row

    required property var tile

    Avatar {
        id: avatar
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        size: 40
        text: row.tile.checked ? "" : (row.tile.senderText !== "" ? row.tile.senderText : "?")
        iconName: row.tile.checked ? "check" : ""
        color: row.tile.checked ? Theme.primary : Theme.primaryContainer
        contentColor: row.tile.checked ? Theme.onPrimary : Theme.onPrimaryContainer

        T.AbstractButton {
            id: checkButton
            objectName: "check-" + row.tile.uid
            anchors.fill: parent
            focusPolicy: Qt.NoFocus
            checkable: false
            checked: row.tile.checked
            Accessible.role: Accessible.CheckBox
            Accessible.checkable: true
            Accessible.checked: row.tile.checked
            Accessible.name: "Marcar mensagem de " + row.tile.senderText
            onClicked: row.tile.checkRequested(0)
        }
    }

    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 16
        anchors.right: trailing.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter

        Text {
            objectName: "sender"
            width: parent.width
            text: row.tile.senderText
            font.family: Theme.bodyLarge.family
            font.pixelSize: Theme.bodyLarge.pixelSize
            font.weight: row.tile.weight
            color: Theme.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "subject"
            width: parent.width
            text: row.tile.subjectText
            font.family: Theme.bodyMedium.family
            font.pixelSize: Theme.bodyMedium.pixelSize
            font.weight: row.tile.weight
            color: Theme.onSurfaceVariant
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Column {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Text {
            objectName: "date"
            anchors.right: parent.right
            text: Format.formatShortDate(row.tile.date)
            font: Theme.bodySmall
            color: Theme.onSurfaceVariant
        }
        Icon {
            objectName: "starMark"
            anchors.right: parent.right
            visible: row.tile.flagged
            name: "star"
            size: 16
            color: "#ffb300"
        }
    }
}
