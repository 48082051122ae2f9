import QtQuick
import Kestrim.Ui

// A badge: a small dot (`dot`), or the count in a pill ("999+" above `maxCount`). Hidden when
// neither a dot nor a positive count.
Rectangle {
    id: root

    property int count: 0
    property bool dot: false
    property real dotSize: 6
    property int maxCount: 999

    visible: dot || count > 0
    implicitWidth: dot ? dotSize : Math.max(16, label.implicitWidth + 8)
    implicitHeight: dot ? dotSize : 16
    radius: height / 2
    color: Theme.error

    Text {
        id: label
        anchors.centerIn: parent
        visible: !root.dot
        text: root.count > root.maxCount ? root.maxCount + "+" : String(root.count)
        font: Theme.labelSmall
        color: Theme.onError
    }
}
