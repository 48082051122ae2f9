import QtQuick
import Kestrim.Ui

// A rectangle whose corners are rounded only on the chosen sides (the others are square).
Item {
    id: root

    property color color: "transparent"
    property real radius: 0
    property bool roundLeft: true
    property bool roundRight: true
    property bool roundTop: true
    property bool roundBottom: true
    property color borderColor: "transparent"
    property real borderWidth: 0

    clip: !(roundLeft && roundRight && roundTop && roundBottom)

    Rectangle {
        x: root.roundLeft ? 0 : -root.radius
        y: root.roundTop ? 0 : -root.radius
        width: root.width + (root.roundLeft ? 0 : root.radius) + (root.roundRight ? 0 : root.radius)
        height: root.height + (root.roundTop ? 0 : root.radius) + (root.roundBottom ? 0 : root.radius)
        radius: root.radius
        color: root.color
        border.color: root.borderColor
        border.width: root.borderWidth
    }
}
