// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrim.Ui
import Kestrim.Accounts

// What the shell shows when the open space has no mailbox: how to add one, and the other spaces.
Rectangle {
    id: page

    /** The accounts holder (or a fake with `space`, `spaces`, `selectSpace`). */
    property var accounts
    readonly property var space: accounts && accounts.space && accounts.space.id !== undefined ? accounts.space : null
    readonly property var otherSpaces: {
        const all = accounts ? accounts.spaces : []
        return all.filter(s => !space || s.id !== space.id)
    }

    signal addMailbox(string spaceId)
    signal manage()

    objectName: "empty-space"
    color: Theme.surface

    Rectangle {
        id: titleBar
        anchors.left: parent.left
        anchors.right: parent.right
        height: 64
        color: Theme.surface
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "mail"
                size: 24
                color: Theme.primary
                Accessible.ignored: true
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 60
                text: "Kestrim Mail"
                textStyle: Theme.titleLarge
                color: Theme.onSurface
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
            }
        }
    }

    Flickable {
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: Math.max(height, body.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: body
            anchors.centerIn: parent
            width: Math.min(420, page.width - 48)
            spacing: 16

            Icon {
                Layout.alignment: Qt.AlignHCenter
                name: page.space ? Spaces.spaceIcon(page.space.icon) : "outlined/folder"
                size: 56
                color: page.space ? Spaces.spaceColor(page.space) : Theme.primary
                Accessible.ignored: true
            }
            Label {
                objectName: "empty-space-title"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Nenhuma caixa em " + (page.space ? page.space.name : "este espaço")
                textStyle: Theme.titleLarge
                color: Theme.onSurface
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Adicione uma caixa a este espaço para ver os e-mails dela aqui, separados dos outros espaços."
                textStyle: Theme.bodyMedium
                color: Theme.onSurfaceVariant
            }
            FilledButton {
                objectName: "empty-space-add"
                Layout.alignment: Qt.AlignHCenter
                text: "Adicionar caixa"
                icon.name: "add"
                onClicked: page.addMailbox(page.space ? page.space.id : "")
            }
            Flow {
                Layout.fillWidth: true
                Layout.preferredHeight: childrenRect.height
                spacing: 6
                // Centre each wrapped line by padding the flow.
                leftPadding: Math.max(0, (width - chipsWidth) / 2)
                readonly property real chipsWidth: {
                    let w = 0
                    for (let i = 0; i < children.length; ++i)
                        w += children[i].width + (i > 0 ? spacing : 0)
                    return Math.min(w, width)
                }
                Repeater {
                    model: page.otherSpaces
                    delegate: Chip {
                        required property var modelData
                        objectName: "go-space-" + modelData.name
                        text: "Ir para " + modelData.name
                        icon.name: Spaces.spaceIcon(modelData.icon)
                        iconColor: Spaces.spaceColor(modelData)
                        onClicked: page.accounts.selectSpace(modelData.id)
                    }
                }
            }
            TextButton {
                objectName: "empty-space-manage"
                Layout.alignment: Qt.AlignHCenter
                text: "Contas e espaços"
                onClicked: page.manage()
            }
        }
    }
}
