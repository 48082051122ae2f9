import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// The compact message tile (below 720 wide): the avatar that checks the row, sender over
// subject, and the date with the star under it.
Item {
    id: row

    required property MessageTile owner

    Avatar {
        id: avatar
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        size: 40
        text: row.owner.checked ? "" : (row.owner.senderText !== "" ? row.owner.senderText : "?")
        iconName: row.owner.checked ? "check" : ""
        color: row.owner.checked ? Theme.primary : Theme.primaryContainer
        contentColor: row.owner.checked ? Theme.onPrimary : Theme.onPrimaryContainer

        T.AbstractButton {
            id: checkButton
            objectName: "check-" + row.owner.uid
            anchors.fill: parent
            focusPolicy: Qt.NoFocus
            checkable: false
            checked: row.owner.checked
            Accessible.role: Accessible.CheckBox
            Accessible.checkable: true
            Accessible.checked: row.owner.checked
            // Qt 6.4 takes a button's checked state from the button itself: say it as selected.
            Accessible.selectable: true
            Accessible.selected: row.owner.checked
            Accessible.name: "Marcar mensagem de " + row.owner.senderText
            Accessible.onPressAction: clicked()
            onClicked: row.owner.checkRequested(0)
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
            textFormat: Text.PlainText
            width: parent.width
            text: row.owner.senderText
            font.family: Theme.bodyLarge.family
            font.pixelSize: Theme.bodyLarge.pixelSize
            font.weight: row.owner.weight
            color: Theme.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "subject"
            textFormat: Text.PlainText
            width: parent.width
            text: row.owner.subjectText
            font.family: Theme.bodyMedium.family
            font.pixelSize: Theme.bodyMedium.pixelSize
            font.weight: row.owner.weight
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
            textFormat: Text.PlainText
            anchors.right: parent.right
            text: Format.formatShortDate(row.owner.date)
            font: Theme.bodySmall
            color: Theme.onSurfaceVariant
        }
        Icon {
            objectName: "starMark"
            anchors.right: parent.right
            visible: row.owner.flagged
            name: "star"
            size: 16
            color: "#ffb300"
        }
    }
}
