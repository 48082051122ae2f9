import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A round colour swatch (`radius` 16) to pick a colour: `selected` shows a white check mark;
// otherwise an optional small white icon (`icon.name`, size `iconSize`). Named by its `tooltip`.
T.AbstractButton {
    id: control

    property color color: Theme.primary
    property real radius: 16
    property bool selected: false
    property string tooltip: ""
    property int iconSize: 14

    hoverEnabled: true
    padding: 0
    implicitWidth: 2 * radius
    implicitHeight: 2 * radius
    Accessible.role: Accessible.RadioButton
    Accessible.name: tooltip
    Accessible.checkable: true
    Accessible.checked: selected
    // Qt 6.4 takes a button's checked state from the button itself: say it as selected.
    Accessible.selectable: true
    Accessible.selected: selected
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Accessible.onPressAction: clicked()

    contentItem: Item {
        Icon {
            objectName: "check"
            anchors.centerIn: parent
            visible: control.selected
            name: "check"
            size: 18
            color: "white"
            Accessible.ignored: true
        }
        Icon {
            objectName: "icon"
            anchors.centerIn: parent
            visible: !control.selected && control.icon.name !== ""
            name: control.icon.name
            size: control.iconSize
            color: "white"
            Accessible.ignored: true
        }
    }

    background: Rectangle {
        radius: control.radius
        color: control.color

        StateLayer {
            anchors.fill: parent
            radius: control.radius
            baseColor: "white"
            hovered: control.hovered
            pressed: control.down
        }
        // Keyboard focus ring, just outside the swatch.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            visible: control.visualFocus
            radius: control.radius + 3
            color: "transparent"
            border.width: 2
            border.color: Theme.onSurface
        }
    }

    LazyToolTip {
        text: control.tooltip
        shown: control.tooltip !== "" && control.hovered
    }
}
