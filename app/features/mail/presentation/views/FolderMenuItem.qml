// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// One entry of the folder menu: a stadium 40 high, filled when selected. Wide: icon, label and
// the unread count; rail: the icon alone with a dot for unread mail and the label as tooltip.
T.AbstractButton {
    id: control

    property string iconName: ""
    property string label: ""
    property int count: 0
    property bool selected: false
    property bool wide: true
    readonly property string tooltipText: count >= 1 ? label + " (" + count + ")" : label
    readonly property color contentColor: selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    leftInset: wide ? 8 : 12
    rightInset: leftInset
    topInset: 1
    bottomInset: 1
    leftPadding: leftInset + 16
    rightPadding: rightInset + 16
    implicitWidth: wide ? 240 : 72
    implicitHeight: 42
    Accessible.role: Accessible.Button
    Accessible.name: tooltipText
    Accessible.checkable: true
    Accessible.checked: selected
    // Qt 6.4 takes a button's checked state from the button itself: say it as selected.
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        Icon {
            id: icon
            x: control.wide ? 0 : (parent.width - width) / 2
            anchors.verticalCenter: parent.verticalCenter
            name: control.iconName
            size: 24
            color: control.contentColor

            Badge {
                objectName: "dot"
                visible: !control.wide && control.count >= 1
                dot: true
                dotSize: 8
                x: parent.width - 6
                y: -1
            }
        }
        Text {
            objectName: "label"
            textFormat: Text.PlainText
            visible: control.wide
            anchors.left: icon.right
            anchors.leftMargin: 12
            anchors.right: countText.visible ? countText.left : parent.right
            anchors.rightMargin: countText.visible ? 8 : 0
            anchors.verticalCenter: parent.verticalCenter
            text: control.label
            font.family: Theme.labelLarge.family
            font.pixelSize: Theme.labelLarge.pixelSize
            font.weight: control.count >= 1 ? Font.Bold : Font.Normal
            color: control.contentColor
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            id: countText
            objectName: "count"
            textFormat: Text.PlainText
            visible: control.wide && control.count >= 1
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: String(control.count)
            font.family: Theme.labelLarge.family
            font.pixelSize: Theme.labelLarge.pixelSize
            font.weight: control.count >= 1 ? Font.Bold : Font.Normal
            color: control.contentColor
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
        tipName: "tooltip"
        text: control.tooltipText
        shown: !control.wide && control.hovered
    }
}
