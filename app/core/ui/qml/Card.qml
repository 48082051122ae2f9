import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A card: elevated, filled or outlined, corner radius 12, padding 16. With `interactive` it shows
// hover and press and emits `clicked`.
T.Pane {
    id: control

    enum Kind { Elevated, Filled, Outlined }

    property int kind: Card.Outlined
    property bool interactive: false
    property real radius: 12

    signal clicked()

    padding: 16
    font: Theme.bodyMedium
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)

    background: Item {
        Elevation {
            anchors.fill: parent
            visible: control.kind === Card.Elevated
            level: control.interactive && hover.hovered ? 2 : 1
            radius: control.radius
        }
        Rectangle {
            anchors.fill: parent
            radius: control.radius
            color: control.kind === Card.Elevated ? Theme.surfaceContainerLow
                 : control.kind === Card.Filled ? Theme.surfaceContainerHighest
                 : Theme.surface
            border.width: control.kind === Card.Outlined ? 1 : 0
            border.color: Theme.outlineVariant
        }
        StateLayer {
            anchors.fill: parent
            radius: control.radius
            visible: control.interactive
            hovered: hover.hovered
            pressed: tap.pressed
        }
    }

    HoverHandler {
        id: hover
        enabled: control.interactive
    }
    TapHandler {
        id: tap
        enabled: control.interactive
        onTapped: control.clicked()
    }
}
