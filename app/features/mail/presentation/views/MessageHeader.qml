import QtQuick
import Kestrim.Ui
import QtQuick.Layouts

// The subject with the answer buttons, then the sender (avatar, name, address), the To and Cc
// lines and the date. Every text can be selected.
ColumnLayout {
    id: header

    required property MessageReader reader
    required property var message

    readonly property var sender: header.message.from && header.message.from.length > 0 ? header.message.from[0] : null
    readonly property string senderDisplay: header.sender ? String(header.sender.display) : ""

    function names(list) {
        return (list || []).map(a => a.display).join(", ");
    }

    spacing: 16

    RowLayout {
        Layout.fillWidth: true
        spacing: 4

        SelectableText {
            objectName: "message-subject"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: header.message.subject ? header.message.subject : "(sem assunto)"
            font: Theme.titleLarge
        }
        IconButton {
            objectName: "reply"
            Layout.alignment: Qt.AlignTop
            icon.name: "reply"
            tooltip: "Responder"
            Accessible.name: tooltip
            onClicked: header.reader.compose("reply")
        }
        IconButton {
            objectName: "reply-all"
            Layout.alignment: Qt.AlignTop
            icon.name: "reply_all"
            tooltip: "Responder a todos"
            Accessible.name: tooltip
            onClicked: header.reader.compose("replyAll")
        }
        IconButton {
            objectName: "forward"
            Layout.alignment: Qt.AlignTop
            icon.name: "forward"
            tooltip: "Encaminhar"
            Accessible.name: tooltip
            onClicked: header.reader.compose("forward")
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        Avatar {
            objectName: "sender-avatar"
            Layout.alignment: Qt.AlignTop
            text: header.senderDisplay !== "" ? header.senderDisplay : "?"
            Accessible.role: Accessible.Graphic
            Accessible.name: header.senderDisplay !== "" ? header.senderDisplay : "(sem remetente)"
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            SelectableText {
                objectName: "sender-name"
                Layout.fillWidth: true
                text: header.sender ? header.senderDisplay : "(sem remetente)"
                font: Theme.titleSmall
            }
            SelectableText {
                objectName: "sender-address"
                Layout.fillWidth: true
                visible: !!header.sender && !!header.sender.name
                text: header.sender && header.sender.email ? header.sender.email : ""
                font: Theme.bodySmall
                color: Theme.onSurfaceVariant
            }
            SelectableText {
                objectName: "to-line"
                Layout.fillWidth: true
                visible: (header.message.to || []).length > 0
                text: "Para: " + header.names(header.message.to)
                font: Theme.bodySmall
                color: Theme.onSurfaceVariant
            }
            SelectableText {
                objectName: "cc-line"
                Layout.fillWidth: true
                visible: (header.message.cc || []).length > 0
                text: "Cc: " + header.names(header.message.cc)
                font: Theme.bodySmall
                color: Theme.onSurfaceVariant
            }
        }

        SelectableText {
            objectName: "message-date"
            Layout.alignment: Qt.AlignTop
            wrapMode: TextEdit.NoWrap
            text: Format.formatLongDate(header.message.date)
            font: Theme.bodySmall
            color: Theme.onSurfaceVariant
        }
    }
}
