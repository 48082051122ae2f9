import QtQuick
import Kestrim.Ui

// The white sheet a mail body is drawn on, always with the light scheme of the current seed, so
// mail reads dark on white in both themes. In a dark application theme it is inset and rounded.
Rectangle {
    id: paper

    // Whether the application around is dark (the paper's own theme is always light).
    property bool darkApp: false
    default property alias content: inner.data
    readonly property real padding: paper.darkApp ? 16 : 0
    readonly property real contentWidth: paper.width - 2 * paper.padding

    objectName: "email-paper"
    Theme.brightness: Theme.Light
    color: "#FFFFFF"
    radius: paper.darkApp ? 12 : 0
    implicitHeight: inner.childrenRect.height + 2 * paper.padding

    Item {
        id: inner
        x: paper.padding
        y: paper.padding
        width: paper.contentWidth
        height: childrenRect.height
    }
}
