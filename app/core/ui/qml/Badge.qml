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
    property color textColor: Theme.onError
    property font font: Theme.labelSmall
    property real horizontalPadding: 4
    property real verticalPadding: 0
    property real minimumSize: 16
    readonly property string text: count > maxCount ? maxCount + "+" : String(count)

    visible: dot || count > 0
    implicitWidth: dot ? dotSize : Math.max(minimumSize, label.implicitWidth + 2 * horizontalPadding)
    implicitHeight: dot ? dotSize : Math.max(minimumSize, label.implicitHeight + 2 * verticalPadding)
    radius: height / 2
    color: Theme.error
    Accessible.role: Accessible.StaticText
    Accessible.name: dot ? "" : text
    Accessible.ignored: dot

    Text {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        visible: !root.dot
        text: root.text
        font: root.font
        color: root.textColor
    }
}
