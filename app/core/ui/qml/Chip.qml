import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A chip, 32 high (24 when `compact`): assist (an action with an optional icon), filter
// (checkable; a check mark when selected), input (removable, with `removeClicked`) or suggestion.
T.Button {
    id: control

    enum Kind { Assist, Filter, Input, Suggestion }

    property int kind: Chip.Assist
    property bool compact: false
    property bool removable: kind === Chip.Input
    property string tooltip: ""
    property color iconColor: !enabled ? contentColor : kind === Chip.Assist ? Theme.primary : contentColor
    readonly property bool selected: checked
    readonly property string leadingIcon: kind === Chip.Filter && checked ? "check" : icon.name
    readonly property color contentColor: !enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
                                         : checked ? Theme.onSecondaryContainer : Theme.onSurfaceVariant

    signal removeClicked()

    checkable: kind === Chip.Filter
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
    font: compact ? Theme.labelMedium : Theme.labelLarge
    spacing: compact ? 4 : 8
    icon.width: compact ? 16 : 18
    leftPadding: leadingIcon !== "" ? (compact ? 6 : 8) : (compact ? 10 : 16)
    rightPadding: removable ? (compact ? 4 : 8) : (compact ? 10 : 16)
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: compact ? 24 : 32
    Accessible.name: text !== "" ? text : tooltip

    contentItem: Row {
        spacing: control.spacing

        Icon {
            visible: control.leadingIcon !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: control.leadingIcon
            size: control.icon.width
            color: control.leadingIcon === "check" ? control.contentColor : control.iconColor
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
        T.AbstractButton {
            id: remove
            visible: control.removable
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: control.compact ? 18 : 22
            implicitHeight: implicitWidth
            hoverEnabled: true
            focusPolicy: Qt.NoFocus
            onClicked: control.removeClicked()
            Accessible.name: "Remover " + control.text

            contentItem: Icon {
                name: "close"
                size: control.compact ? 14 : 18
                color: control.contentColor
            }
            background: StateLayer {
                radius: width / 2
                baseColor: control.contentColor
                hovered: remove.hovered
                pressed: remove.down
            }
        }
    }

    background: Rectangle {
        radius: 8
        color: control.checked ? (control.enabled ? Theme.secondaryContainer
                                                  : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12))
                               : "transparent"
        border.width: control.checked ? 0 : 1
        border.color: control.enabled ? Theme.outlineVariant : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)

        StateLayer {
            anchors.fill: parent
            radius: 8
            baseColor: control.contentColor
            hovered: control.hovered && !remove.hovered
            pressed: control.down
            focused: control.visualFocus
        }
    }

    LazyToolTip {
        text: control.tooltip
        shown: control.tooltip !== "" && control.hovered
    }
}
