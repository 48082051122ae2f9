pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui

// Every key of the screen in front, grouped as the commands say: what `Commands` holds now with a
// shortcut on a screen on view, in the order the screen made them.
Dialog {
    id: sheet

    objectName: "shortcuts-sheet"
    title: "Atalhos do teclado"
    preferredWidth: 520

    property var groups: []

    onAboutToShow: {
        const byGroup = []
        for (const command of Commands.commands) {
            if (command.shortcut === "" || !Commands.shown(command))
                continue
            let entry = byGroup.find(g => g.name === command.group)
            if (!entry) {
                entry = { name: command.group, rows: [] }
                byGroup.push(entry)
            }
            if (!entry.rows.some(r => r.shortcut === command.shortcut && r.text === command.text))
                entry.rows.push({ text: command.text, shortcut: command.shortcut })
        }
        sheet.groups = byGroup
    }

    Repeater {
        model: sheet.groups

        delegate: Column {
            id: group
            required property var modelData
            width: parent ? parent.width : 0
            spacing: 4

            Text {
                textFormat: Text.PlainText
                text: group.modelData.name
                font: Theme.titleSmall
                color: Theme.primary
                topPadding: 8
            }
            Repeater {
                model: group.modelData.rows
                delegate: Item {
                    required property var modelData
                    width: group.width
                    height: 28
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.text + ": " + modelData.shortcut
                    Text {
                        textFormat: Text.PlainText
                        anchors.left: parent.left
                        anchors.right: key.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: parent.modelData.text
                        elide: Text.ElideRight
                        font: Theme.bodyMedium
                        color: Theme.onSurface
                    }
                    Text {
                        id: key
                        textFormat: Text.PlainText
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: parent.modelData.shortcut
                        font: Theme.labelLarge
                        color: Theme.onSurfaceVariant
                    }
                }
            }
        }
    }

    actions: [
        TextButton {
            objectName: "shortcuts-close"
            text: "Fechar"
            onClicked: sheet.close()
        }
    ]
}
