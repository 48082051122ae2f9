import QtQuick
import Kestrim.Ui

// The translucent overlay that shows hover, focus and press on a control, in its content colour,
// and the keyboard focus ring: 3 wide in the secondary colour, `ringOffset` outside the shape (a
// negative offset draws it inside, for controls that sit edge to edge or in a clipping list).
Item {
    id: layer

    property bool hovered: false
    property bool pressed: false
    property bool focused: false
    property color baseColor: Theme.onSurface
    property real radius: 0
    property real ringOffset: 2

    Rectangle {
        anchors.fill: parent
        radius: layer.radius
        color: layer.baseColor
        opacity: !layer.enabled ? 0 : layer.pressed ? 0.10 : layer.focused ? 0.10 : layer.hovered ? 0.08 : 0

        Behavior on opacity {
            NumberAnimation { duration: 90 }
        }
    }
    Rectangle {
        objectName: "focusRing"
        readonly property real outset: layer.ringOffset + (layer.ringOffset >= 0 ? border.width : 0)
        visible: layer.focused && layer.enabled
        anchors.fill: parent
        anchors.margins: -outset
        radius: layer.radius > 0 ? layer.radius + outset : 0
        color: "transparent"
        border.width: 3
        border.color: Theme.secondary
    }
}
