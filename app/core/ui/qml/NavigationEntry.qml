import QtQuick
import QtQuick.Layouts
import Kestrim.Ui
import QtQuick.Templates as T

// An entry of a navigation drawer or rail, stadium-shaped, filled with the secondary container
// when `selected`. Wide (56 high): icon, label (bold while `count` > 0), then the count as text.
// Rail (`rail`): the icon alone, the label (and count) as tooltip, and a dot (`dot`) on the icon.
// `badge` (-1: none) replaces the count text and the dot with a count badge, shown from 1.
T.AbstractButton {
    id: control

    property string label: ""
    property bool selected: false
    property bool rail: false
    property int count: 0
    property int badge: -1
    property bool dot: false
    property color badgeColor: Theme.error
    property string tooltip: count > 0 ? label + " (" + count + ")" : label
    readonly property color contentColor: !enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
                                         : selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant

    text: label
    hoverEnabled: true
    icon.width: 24
    leftPadding: rail ? 12 : 16
    rightPadding: rail ? 12 : 24
    spacing: 12
    implicitWidth: rail ? 48 : Math.max(200, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: rail ? 40 : 56
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.checkable: true
    Accessible.checked: selected
    // Qt 6.4 takes a button's checked state from the button itself: say it as selected.
    Accessible.selectable: true
    Accessible.selected: selected
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Accessible.onPressAction: clicked()

    contentItem: RowLayout {
        spacing: control.spacing

        Item {
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: control.rail
            implicitWidth: control.icon.width
            implicitHeight: control.icon.width

            Icon {
                anchors.centerIn: parent
                name: control.icon.name
                size: control.icon.width
                color: control.contentColor
                Accessible.ignored: true
            }
            Badge {
                objectName: "railDot"
                visible: control.rail && control.dot && control.badge < 0
                dot: true
                dotSize: 8
                color: control.badgeColor
                x: parent.width / 2 + (control.icon.width / 2) - 6
                y: -1
            }
            CountBadge {
                objectName: "railBadge"
                visible: control.rail && control.badge > 0
                count: control.badge
                fill: control.badgeColor
                x: parent.width / 2 + 4
                y: -6
            }
        }
        Text {
            objectName: "label"
            textFormat: Text.PlainText
            visible: !control.rail
            Layout.fillWidth: true
            text: control.label
            font.family: Theme.labelLarge.family
            font.pixelSize: Theme.labelLarge.pixelSize
            font.weight: control.count > 0 ? Font.Bold : Font.Normal
            color: control.contentColor
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "countText"
            textFormat: Text.PlainText
            visible: !control.rail && control.count > 0 && control.badge < 0
            text: String(control.count)
            font.family: Theme.labelLarge.family
            font.pixelSize: Theme.labelLarge.pixelSize
            font.weight: Font.Bold
            color: control.contentColor
        }
        CountBadge {
            objectName: "wideBadge"
            visible: !control.rail && control.badge > 0
            count: control.badge
            fill: control.badgeColor
        }
    }

    background: Rectangle {
        radius: height / 2
        antialiasing: true
        color: control.selected ? Theme.secondaryContainer
                                : Qt.rgba(Theme.secondaryContainer.r, Theme.secondaryContainer.g, Theme.secondaryContainer.b, 0)

        Behavior on color {
            ColorAnimation { duration: 200 }
        }

        StateLayer {
            anchors.fill: parent
            radius: height / 2
            baseColor: control.contentColor
            hovered: control.hovered
            pressed: control.down
            focused: control.visualFocus
        }
    }

    LazyToolTip {
        text: control.tooltip
        shown: control.rail && control.tooltip !== "" && control.hovered
    }
}
