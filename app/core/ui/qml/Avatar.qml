import QtQuick
import Kestrim.Ui

// A round avatar showing the first character of `text` in upper case, or an icon.
Rectangle {
    id: root

    property string text: ""
    property string iconName: ""
    property real size: 40
    property color contentColor: Theme.onPrimaryContainer

    readonly property string initial: {
        const characters = Array.from(root.text.trim());
        return characters.length > 0 ? characters[0].toUpperCase() : "";
    }

    implicitWidth: size
    implicitHeight: size
    radius: width / 2
    color: Theme.primaryContainer

    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        visible: root.iconName === ""
        text: root.initial
        font.family: Theme.titleMedium.family
        font.weight: Font.Medium
        font.pixelSize: Math.round(root.size * 0.42)
        color: root.contentColor
    }
    Icon {
        anchors.centerIn: parent
        visible: root.iconName !== ""
        name: root.iconName
        size: Math.round(root.size * 0.6)
        color: root.contentColor
    }
}
