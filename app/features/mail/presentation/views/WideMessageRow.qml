import QtQuick
import Kestrim.Ui
import Kestrim.Mail

// The wide message row (720 wide and more): check box, star, sender, subject, and the date, or
// the row's own actions while the pointer is over it.
Item {
    id: row

    required property var tile

    readonly property var hoverActions: {
        const list = [];
        const offered = row.tile.removeActions || [];
        for (let i = 0; i < offered.length; ++i) {
            if (offered[i].id !== "spam")
                list.push(offered[i]);
        }
        list.push(MailRules.action(row.tile.seen ? "unread" : "read"));
        return list;
    }

    CheckBox {
        id: check
        objectName: "check-" + row.tile.uid
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.NoFocus
        checked: row.tile.checked
        Accessible.name: "Marcar mensagem de " + row.tile.senderText

        // The row decides what a click does (a Shift+click checks a range).
        MouseArea {
            anchors.fill: parent
            onClicked: (mouse) => row.tile.checkRequested(mouse.modifiers)
        }
    }

    IconButton {
        id: star
        objectName: "star-" + row.tile.uid
        anchors.left: check.right
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.NoFocus
        iconSize: 20
        padding: 6
        implicitWidth: 32
        implicitHeight: 32
        icon.name: row.tile.flagged ? "star" : "star_outline"
        iconColor: row.tile.flagged ? "#ffb300" : Theme.onSurfaceVariant
        readonly property string label: row.tile.flagged ? "Tirar estrela" : "Dar estrela"
        tooltip: row.tile.tooltip(label, row.tile.flagged ? "unflag" : "flag")
        Accessible.name: label
        onClicked: row.tile.actionRequested(row.tile.flagged ? "unflag" : "flag")
    }

    Text {
        id: sender
        objectName: "sender"
        anchors.left: star.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 200
        text: row.tile.senderText
        font.family: Theme.bodyMedium.family
        font.pixelSize: Theme.bodyMedium.pixelSize
        font.weight: row.tile.weight
        color: Theme.onSurface
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Text {
        objectName: "subject"
        anchors.left: sender.right
        anchors.leftMargin: 16
        anchors.right: trailing.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.tile.subjectText
        font.family: Theme.bodyMedium.family
        font.pixelSize: Theme.bodyMedium.pixelSize
        font.weight: row.tile.weight
        color: Theme.onSurface
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Item {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: row.tile.hovered ? actions.implicitWidth : Math.max(date.implicitWidth, 40)
        height: 40

        Text {
            id: date
            objectName: "date"
            visible: !row.tile.hovered
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: Format.formatShortDate(row.tile.date)
            font.family: Theme.bodySmall.family
            font.pixelSize: Theme.bodySmall.pixelSize
            font.weight: row.tile.weight
            color: Theme.onSurfaceVariant
        }

        Row {
            id: actions
            objectName: "hover-" + row.tile.uid
            visible: row.tile.hovered
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter

            Repeater {
                model: row.tile.hovered ? row.hoverActions : []
                IconButton {
                    required property var modelData
                    objectName: "row-" + modelData.id + "-" + row.tile.uid
                    focusPolicy: Qt.NoFocus
                    iconSize: 20
                    padding: 6
                    implicitWidth: 32
                    implicitHeight: 32
                    icon.name: modelData.icon
                    tooltip: row.tile.tooltip(modelData.label, modelData.id)
                    Accessible.name: modelData.label
                    onClicked: row.tile.actionRequested(modelData.id)
                }
            }
        }
    }
}
