pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A segmented button: one outlined pill cut into equal segments. `model` is a list of
// { value, text, icon }. Single choice sets `currentValue`; with `multiSelect`, clicks toggle
// values in `selectedValues`. Each segment is named "segment-" + its value, and a selected one
// shows a check mark in place of its icon.
Item {
    id: root

    property var model: []
    property var currentValue
    property bool multiSelect: false
    property var selectedValues: []
    property bool showCheck: true

    signal activated(var value)

    readonly property int count: model ? model.length : 0
    property real _segmentWidth: 48

    function isSelected(value) {
        return multiSelect ? selectedValues.indexOf(value) >= 0 : currentValue === value;
    }

    implicitHeight: 40
    implicitWidth: _segmentWidth * count

    Row {
        id: row
        anchors.fill: parent

        Repeater {
            model: root.model

            delegate: T.AbstractButton {
                id: segment

                required property var modelData
                required property int index
                readonly property bool selected: root.isSelected(modelData.value)
                readonly property string iconName: selected && root.showCheck ? "check" : (modelData.icon || "")
                readonly property color contentColor: !enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
                                                     : selected ? Theme.onSecondaryContainer : Theme.onSurface

                objectName: "segment-" + modelData.value
                width: root.width > 0 ? root.width / root.count : root._segmentWidth
                height: root.height
                hoverEnabled: true
                font: Theme.labelLarge
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.text || modelData.value
                Accessible.checkable: true
                Accessible.checked: selected
                // Qt 6.4 takes a button's checked state from the button itself: say it as selected.
                Accessible.selectable: true
                Accessible.selected: selected
                Accessible.onPressAction: clicked()
                leftPadding: 12
                rightPadding: 12
                implicitWidth: Math.max(48, implicitContentWidth + leftPadding + rightPadding)
                onImplicitWidthChanged: root._segmentWidth = Math.max(root._segmentWidth, implicitWidth)
                Component.onCompleted: root._segmentWidth = Math.max(root._segmentWidth, implicitWidth)

                contentItem: Item {
                    implicitWidth: content.implicitWidth
                    implicitHeight: content.implicitHeight

                    Row {
                        id: content
                        anchors.centerIn: parent
                        spacing: 8

                        Icon {
                            visible: segment.iconName !== ""
                            anchors.verticalCenter: parent.verticalCenter
                            name: segment.iconName
                            size: 18
                            color: segment.contentColor
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: segment.modelData.text || ""
                            font: segment.font
                            color: segment.contentColor
                        }
                    }
                }

                background: Item {
                    PartRoundedRect {
                        anchors.fill: parent
                        radius: height / 2
                        roundLeft: segment.index === 0
                        roundRight: segment.index === root.count - 1
                        color: segment.selected ? Theme.secondaryContainer : "transparent"
                    }
                    PartRoundedRect {
                        anchors.fill: parent
                        radius: height / 2
                        roundLeft: segment.index === 0
                        roundRight: segment.index === root.count - 1
                        color: segment.contentColor
                        opacity: !segment.enabled ? 0 : segment.down ? 0.10 : segment.visualFocus ? 0.10
                                 : segment.hovered ? 0.08 : 0
                    }
                    Rectangle {
                        visible: segment.index < root.count - 1
                        anchors.right: parent.right
                        width: 1
                        height: parent.height
                        color: Theme.outline
                    }
                }

                onClicked: {
                    const value = modelData.value;
                    if (root.multiSelect) {
                        const next = root.selectedValues.slice();
                        const at = next.indexOf(value);
                        if (at >= 0)
                            next.splice(at, 1);
                        else
                            next.push(value);
                        root.selectedValues = next;
                    } else {
                        root.currentValue = value;
                    }
                    root.activated(value);
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: Theme.outline
    }
}
