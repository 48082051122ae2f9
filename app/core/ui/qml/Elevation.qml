pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui

// A soft shadow under a rounded surface (level 0 to 5), made of a few widening translucent
// outlines so that it needs no graphical effect. Fill the surface's bounds with it and put the
// surface on top.
Item {
    id: root

    property int level: 1
    property real radius: 0
    property color shadowColor: Theme.shadow

    // (vertical offset, spread) per level
    readonly property var metrics: [[0, 0], [1, 2], [2, 3], [3, 4], [4, 5], [5, 6]][Math.max(0, Math.min(5, level))]

    Repeater {
        // No outlines while hidden: buttons and pop-ups carry one that is rarely shown.
        model: root.visible && root.level > 0 ? root.metrics[1] : 0

        Rectangle {
            required property int index
            readonly property real grow: index + 0.5

            x: -grow
            y: -grow + root.metrics[0]
            width: root.width + 2 * grow
            height: root.height + 2 * grow
            radius: root.radius + grow
            color: Qt.rgba(root.shadowColor.r, root.shadowColor.g, root.shadowColor.b,
                           0.07 * (root.metrics[1] - index) / root.metrics[1])
        }
    }
}
