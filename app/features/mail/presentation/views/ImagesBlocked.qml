import QtQuick
import Kestrim.Ui

// The notice that remote images were held back, with "Mostrar imagens" and, when the sender is
// known, "Sempre mostrar de" the sender.
Rectangle {
    id: banner

    // How many remote images were removed.
    property int count: 0
    // The address whose images can always be shown; empty when there is no sender.
    property string sender: ""

    signal showImages()
    signal trustSender(string sender)

    objectName: "images-blocked"
    radius: 8
    color: Theme.surfaceContainerHighest
    implicitHeight: flow.implicitHeight + 12
    Accessible.role: Accessible.Grouping
    Accessible.name: message.text

    // The row is centred while it fits on one line; when it wraps, the lines start at the left.
    readonly property real available: banner.width - 24
    readonly property real oneLine: iconBox.width + message.implicitWidth + showButton.implicitWidth
                                    + (trustButton.visible ? trustButton.implicitWidth + 8 : 0) + 16

    Flow {
        id: flow
        width: Math.min(banner.oneLine, banner.available)
        x: 12 + Math.max(0, (banner.available - width) / 2)
        y: 6
        spacing: 8

        Item {
            id: iconBox
            width: 18
            height: 40

            Icon {
                anchors.centerIn: parent
                name: "outlined/hide_image"
                size: 18
                color: Theme.onSurfaceVariant
            }
        }
        Text {
            id: message
            objectName: "images-blocked-text"
            textFormat: Text.PlainText
            width: Math.min(implicitWidth, flow.width - 26)
            height: Math.max(40, implicitHeight)
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            text: banner.count === 1 ? "1 imagem externa bloqueada para proteger sua privacidade."
                                     : banner.count + " imagens externas bloqueadas para proteger sua privacidade."
            font: Theme.bodyMedium
            color: Theme.onSurfaceVariant
        }
        TextButton {
            id: showButton
            objectName: "show-images"
            text: "Mostrar imagens"
            Accessible.name: text
            onClicked: banner.showImages()
        }
        TextButton {
            id: trustButton
            objectName: "trust-images"
            visible: banner.sender !== ""
            text: "Sempre mostrar de " + banner.sender
            Accessible.name: text
            onClicked: banner.trustSender(banner.sender)
        }
    }
}
