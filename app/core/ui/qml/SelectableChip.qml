import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A chip that shows whether it is `selected` in colours of the caller's choice (`selectedFill`,
// `selectedOutline`; `outlineColor` when not selected), without a check mark. An optional leading
// icon has its own `iconColor`; children sit after the text (a count badge, say). The owner sets
// `selected` on `clicked`.
T.Button {
    id: control

    property bool selected: false
    property color selectedFill: Theme.secondaryContainer
    property color selectedOutline: "transparent"
    property color outlineColor: Theme.outlineVariant
    property color contentColor: !enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
                                 : selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
    property color iconColor: contentColor
    property string tooltip: ""
    default property alias trailingContent: trailingRow.data

    hoverEnabled: true
    font: Theme.labelLarge
    spacing: 8
    icon.width: 18
    leftPadding: icon.name !== "" ? 8 : 16
    rightPadding: 16
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 32
    Accessible.role: Accessible.Button
    Accessible.name: text !== "" ? text : tooltip
    Accessible.checkable: true
    Accessible.checked: selected
    // Qt 6.4 takes a button's checked state from the button itself: say it as selected.
    Accessible.selectable: true
    Accessible.selected: selected
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Accessible.onPressAction: clicked()

    contentItem: Row {
        spacing: control.spacing

        Icon {
            visible: control.icon.name !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: control.icon.name
            size: control.icon.width
            color: control.iconColor
            Accessible.ignored: true
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: control.contentColor
            elide: Text.ElideRight
            width: Math.min(implicitWidth, 360)
        }
        Row {
            id: trailingRow
            anchors.verticalCenter: parent.verticalCenter
            visible: children.length > 0
            spacing: control.spacing
        }
    }

    background: Rectangle {
        radius: 8
        color: control.selected && control.enabled ? control.selectedFill : "transparent"
        border.width: 1
        border.color: !control.enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
                      : control.selected ? control.selectedOutline : control.outlineColor

        StateLayer {
            anchors.fill: parent
            radius: 8
            baseColor: control.contentColor
            hovered: control.hovered
            pressed: control.down
            focused: control.visualFocus
        }
    }

    LazyToolTip {
        text: control.tooltip
        shown: control.tooltip !== "" && control.hovered
    }
}
