pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A common button (filled, tonal, outlined, text or elevated) with an optional icon (`icon.name`)
// and a busy state: while `busy`, a small circular indicator replaces the label (or stands before
// `busyText` when that is set) and clicks and key presses are ignored.
T.Button {
    id: control

    enum Kind { Filled, Tonal, Outlined, Text, Elevated }

    property int kind: Button.Filled
    property bool busy: false
    property string busyText: ""
    property real busyIndicatorSize: 18
    readonly property bool hasIcon: icon.name !== ""
    readonly property bool showsBusyText: busy && busyText !== ""

    property color contentColor: !enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
                                : kind === Button.Filled ? Theme.onPrimary
                                : kind === Button.Tonal ? Theme.onSecondaryContainer
                                : Theme.primary
    property color containerColor: {
        if (kind === Button.Outlined || kind === Button.Text)
            return "transparent";
        if (!enabled)
            return Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12);
        if (kind === Button.Filled)
            return Theme.primary;
        if (kind === Button.Tonal)
            return Theme.secondaryContainer;
        return Theme.surfaceContainerLow;
    }

    // Enter activates as Space does, and so does an assistive technology's press.
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()
    Accessible.onPressAction: activate()
    function activate() {
        if (busy)
            return;
        if (checkable) {
            toggle();
            toggled();
        }
        clicked();
    }
    hoverEnabled: true
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    topPadding: 0
    bottomPadding: 0
    leftPadding: kind === Button.Text ? 12 : (hasIcon || showsBusyText ? 16 : 24)
    rightPadding: kind === Button.Text ? (hasIcon || showsBusyText ? 16 : 12) : 24
    spacing: 8
    font: Theme.labelLarge
    icon.width: 18
    icon.height: 18

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Row {
            id: row
            anchors.centerIn: parent
            spacing: control.spacing
            opacity: control.busy && !control.showsBusyText ? 0 : 1

            Icon {
                visible: control.hasIcon && !control.busy
                anchors.verticalCenter: parent.verticalCenter
                name: control.icon.name
                size: control.icon.width
                color: control.contentColor
            }
            // Busy indicators and the shadow are made only while they show: most buttons never need them.
            Repeater {
                model: control.showsBusyText ? 1 : 0
                CircularProgress {
                    objectName: "busy-indicator"
                    y: (row.height - height) / 2
                    size: 16
                    strokeWidth: 2
                    color: control.contentColor
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: control.showsBusyText ? control.busyText : control.text
                font: control.font
                color: control.contentColor
            }
        }
        Repeater {
            model: control.busy && !control.showsBusyText ? 1 : 0
            CircularProgress {
                objectName: "busy-indicator"
                anchors.centerIn: parent
                size: control.busyIndicatorSize
                strokeWidth: 2
                color: control.contentColor
            }
        }
    }

    background: Item {
        implicitWidth: 64
        implicitHeight: 40

        Repeater {
            model: control.kind === Button.Elevated && control.enabled ? 1 : 0
            Elevation {
                objectName: "button-shadow"
                anchors.fill: parent
                level: control.hovered ? 2 : 1
                radius: height / 2
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: control.containerColor
            border.width: control.kind === Button.Outlined ? 1 : 0
            border.color: control.enabled ? (control.visualFocus ? Theme.primary : Theme.outline)
                                          : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
        }
        StateLayer {
            anchors.fill: parent
            radius: height / 2
            baseColor: control.contentColor
            hovered: control.hovered && !control.busy
            pressed: control.down && !control.busy
            focused: control.visualFocus
        }
    }

    // While busy the button swallows pointer and key input, so nothing reaches `clicked`.
    MouseArea {
        anchors.fill: parent
        enabled: control.busy
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        cursorShape: Qt.BusyCursor
    }
    Keys.onPressed: (event) => {
        if (control.busy)
            event.accepted = true;
    }
    Keys.onReleased: (event) => {
        if (control.busy)
            event.accepted = true;
    }
}
