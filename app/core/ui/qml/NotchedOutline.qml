pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui

// A rounded outline with a gap in its top edge (where an outlined field's label sits).
Item {
    id: root

    property real radius: 4
    property real borderWidth: 1
    property color borderColor: Theme.outline
    property real notchStart: 0
    property real notchWidth: 0

    readonly property bool notched: notchWidth > 0

    component Frame: Rectangle {
        width: root.width
        height: root.height
        radius: root.radius
        color: "transparent"
        border.width: root.borderWidth
        border.color: root.borderColor
    }

    Item {
        clip: root.notched
        width: root.notched ? root.notchStart : root.width
        height: root.height
        Frame {}
    }
    Item {
        visible: root.notched
        clip: true
        x: root.notchStart + root.notchWidth
        width: Math.max(0, root.width - x)
        height: root.height
        Frame { x: -parent.x }
    }
    Item {
        visible: root.notched
        clip: true
        x: root.notchStart
        y: root.borderWidth
        width: root.notchWidth
        height: Math.max(0, root.height - y)
        Frame {
            x: -parent.x
            y: -parent.y
        }
    }
}
