import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A floating action button: 56 high with a 24 icon; extended (icon and label) when it has text.
T.Button {
    id: control

    enum Kind { Primary, Surface, Secondary, Tertiary }

    property int kind: Fab.Primary
    readonly property bool extended: text !== ""
    property color containerColor: kind === Fab.Surface ? Theme.surfaceContainerHigh
                                 : kind === Fab.Secondary ? Theme.secondaryContainer
                                 : kind === Fab.Tertiary ? Theme.tertiaryContainer
                                 : Theme.primaryContainer
    property color contentColor: kind === Fab.Surface ? Theme.primary
                               : kind === Fab.Secondary ? Theme.onSecondaryContainer
                               : kind === Fab.Tertiary ? Theme.onTertiaryContainer
                               : Theme.onPrimaryContainer

    // Enter activates as Space does, and so does an assistive technology's press.
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()
    Accessible.onPressAction: activate()
    function activate() {
        if (checkable) {
            toggle();
            toggled();
        }
        clicked();
    }
    hoverEnabled: true
    font: Theme.labelLarge
    icon.width: 24
    icon.height: 24
    spacing: 12
    leftPadding: 16
    rightPadding: extended ? 20 : 16
    implicitWidth: extended ? Math.max(80, implicitContentWidth + leftPadding + rightPadding) : 56
    implicitHeight: 56

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Row {
            id: row
            anchors.centerIn: parent
            spacing: control.spacing

            Icon {
                visible: control.icon.name !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: control.icon.name
                size: control.icon.width
                color: control.contentColor
            }
            Text {
                textFormat: Text.PlainText
                visible: control.extended
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                font: control.font
                color: control.contentColor
            }
        }
    }

    background: Item {
        Elevation {
            anchors.fill: parent
            level: control.hovered ? 4 : 3
            radius: 16
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: control.containerColor
        }
        StateLayer {
            anchors.fill: parent
            radius: 16
            baseColor: control.contentColor
            hovered: control.hovered
            pressed: control.down
            focused: control.visualFocus
        }
    }
}
