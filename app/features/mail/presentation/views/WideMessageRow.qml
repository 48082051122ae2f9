pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import Kestrim.Mail

// The wide message row (720 wide and more): check box, star, sender, subject, and the date, or
// the row's own actions while the pointer is over it.
Item {
    id: row

    required property MessageTile owner

    // Made only while the pointer is over the row.
    function hoverActions() {
        const list = [];
        const offered = row.owner.removeActions || [];
        for (let i = 0; i < offered.length; ++i) {
            if (offered[i].id !== "spam")
                list.push(offered[i]);
        }
        list.push(MailRules.action(row.owner.seen ? "unread" : "read"));
        return list;
    }

    CheckBox {
        id: check
        objectName: "check-" + row.owner.uid
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.NoFocus
        checked: row.owner.checked
        Accessible.name: "Marcar mensagem de " + row.owner.senderText

        // The row decides what a click does (a Shift+click checks a range).
        MouseArea {
            anchors.fill: parent
            onClicked: (mouse) => row.owner.checkRequested(mouse.modifiers)
        }
    }

    IconButton {
        id: star
        objectName: "star-" + row.owner.uid
        anchors.left: check.right
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.NoFocus
        iconSize: 20
        padding: 6
        implicitWidth: 32
        implicitHeight: 32
        icon.name: row.owner.flagged ? "star" : "star_outline"
        iconColor: row.owner.flagged ? "#ffb300" : Theme.onSurfaceVariant
        readonly property string label: row.owner.flagged ? "Tirar estrela" : "Dar estrela"
        tooltip: row.owner.tooltip(label, row.owner.flagged ? "unflag" : "flag")
        Accessible.name: label
        onClicked: row.owner.actionRequested(row.owner.flagged ? "unflag" : "flag")
    }

    Text {
        id: sender
        objectName: "sender"
        textFormat: Text.PlainText
        anchors.left: star.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 200
        text: row.owner.senderText
        font.family: Theme.bodyMedium.family
        font.pixelSize: Theme.bodyMedium.pixelSize
        font.weight: row.owner.weight
        color: Theme.onSurface
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Text {
        objectName: "subject"
        textFormat: Text.PlainText
        anchors.left: sender.right
        anchors.leftMargin: 16
        anchors.right: trailing.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.owner.subjectText
        font.family: Theme.bodyMedium.family
        font.pixelSize: Theme.bodyMedium.pixelSize
        font.weight: row.owner.weight
        color: Theme.onSurface
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Item {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: row.owner.hovered ? actions.implicitWidth : Math.max(date.implicitWidth, 40)
        height: 40

        Text {
            id: date
            objectName: "date"
            textFormat: Text.PlainText
            visible: !row.owner.hovered
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: Format.formatShortDate(row.owner.date)
            font.family: Theme.bodySmall.family
            font.pixelSize: Theme.bodySmall.pixelSize
            font.weight: row.owner.weight
            color: Theme.onSurfaceVariant
        }

        Row {
            id: actions
            objectName: "hover-" + row.owner.uid
            visible: row.owner.hovered
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter

            Repeater {
                model: row.owner.hovered ? row.hoverActions() : []
                IconButton {
                    required property var modelData
                    objectName: "row-" + modelData.id + "-" + row.owner.uid
                    focusPolicy: Qt.NoFocus
                    iconSize: 20
                    padding: 6
                    implicitWidth: 32
                    implicitHeight: 32
                    icon.name: modelData.icon
                    tooltip: row.owner.tooltip(modelData.label, modelData.id)
                    Accessible.name: modelData.label
                    onClicked: row.owner.actionRequested(modelData.id)
                }
            }
        }
    }
}
