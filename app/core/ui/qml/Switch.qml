import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A switch: a 52 by 32 track whose handle grows when on (with a check mark) and when pressed. A
// switch without text is named by its `tooltip`.
T.Switch {
    id: control

    property bool showIcons: true
    property string tooltip: ""
    readonly property color disabledColor: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)

    // An assistive technology's press or toggle acts as a click would.
    Accessible.onPressAction: toggleByAssistant()
    Accessible.onToggleAction: toggleByAssistant()
    function toggleByAssistant() {
        toggle();
        toggled();
        clicked();
    }
    hoverEnabled: true
    padding: 0
    spacing: 12
    font: Theme.bodyMedium
    implicitWidth: implicitIndicatorWidth + (text !== "" ? spacing + implicitContentWidth : 0)
    implicitHeight: Math.max(implicitIndicatorHeight, implicitContentHeight, 40)
    Accessible.name: text !== "" ? text : tooltip

    indicator: Rectangle {
        x: control.leftPadding
        y: (control.height - height) / 2
        implicitWidth: 52
        implicitHeight: 32
        radius: 16
        color: !control.enabled ? (control.checked ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
                                                   : Qt.rgba(Theme.surfaceContainerHighest.r, Theme.surfaceContainerHighest.g,
                                                             Theme.surfaceContainerHighest.b, 0.12))
               : control.checked ? Theme.primary : Theme.surfaceContainerHighest
        border.width: control.checked ? 0 : 2
        border.color: control.enabled ? Theme.outline : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)

        Item {
            // The handle's centre sits at 16 (off) or 36 (on).
            x: (control.checked ? 36 : 16) - width / 2
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40

            Behavior on x {
                NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
            }

            StateLayer {
                anchors.fill: parent
                radius: width / 2
                baseColor: control.checked ? Theme.primary : Theme.onSurface
                hovered: control.hovered
                pressed: control.down
                focused: control.visualFocus
            }
            Rectangle {
                anchors.centerIn: parent
                width: control.down ? 28 : control.checked ? 24 : 16
                height: width
                radius: width / 2
                color: !control.enabled ? (control.checked ? Theme.surface : control.disabledColor)
                       : control.checked ? (control.hovered || control.down ? Theme.primaryContainer : Theme.onPrimary)
                       : (control.hovered || control.down ? Theme.onSurfaceVariant : Theme.outline)

                Behavior on width {
                    NumberAnimation { duration: 120 }
                }

                Icon {
                    anchors.centerIn: parent
                    visible: control.showIcons && control.checked
                    size: 16
                    name: "check"
                    color: control.enabled ? Theme.onPrimaryContainer : control.disabledColor
                }
            }
        }
    }

    contentItem: Text {
        textFormat: Text.PlainText
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: control.enabled ? Theme.onSurface : control.disabledColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    LazyToolTip {
        text: control.tooltip
        shown: control.tooltip !== "" && control.hovered
    }
}
