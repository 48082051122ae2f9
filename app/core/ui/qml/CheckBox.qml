import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A check box with an optional label. Set `tristate` for the mixed state, and `ownerDecides`
// when the owner decides what a click leads to: a click then changes nothing here, and the owner
// acts on `clicked` and sets `checkState`.
T.CheckBox {
    id: control

    property bool error: false
    readonly property bool marked: checkState !== Qt.Unchecked
    readonly property color accent: error ? Theme.error : Theme.primary
    readonly property color disabledColor: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
    property bool ownerDecides: false
    nextCheckState: ownerDecides ? function () { return control.checkState; } : undefined

    // An assistive technology's press or toggle acts as a click would.
    Accessible.onPressAction: toggleByAssistant()
    Accessible.onToggleAction: toggleByAssistant()
    function toggleByAssistant() {
        if (tristate && !ownerDecides)
            checkState = checkState === Qt.Unchecked ? Qt.PartiallyChecked : checkState === Qt.PartiallyChecked ? Qt.Checked : Qt.Unchecked;
        else if (!ownerDecides)
            toggle();
        toggled();
        clicked();
    }
    hoverEnabled: true
    padding: 0
    spacing: 4
    font: Theme.bodyMedium
    implicitWidth: implicitIndicatorWidth + (text !== "" ? spacing + implicitContentWidth + 8 : 0)
    implicitHeight: Math.max(implicitIndicatorHeight, implicitContentHeight)

    indicator: Item {
        x: control.leftPadding
        y: (control.height - height) / 2
        implicitWidth: 40
        implicitHeight: 40

        StateLayer {
            anchors.fill: parent
            radius: width / 2
            baseColor: control.marked ? control.accent : Theme.onSurface
            hovered: control.hovered
            pressed: control.down
            focused: control.visualFocus
            // Inside the 40 circle's edge, clear of the label beside it.
            ringOffset: -1
        }
        Rectangle {
            anchors.centerIn: parent
            width: 18
            height: 18
            radius: 2
            color: !control.marked ? "transparent" : control.enabled ? control.accent : control.disabledColor
            border.width: control.marked ? 0 : 2
            border.color: !control.enabled ? control.disabledColor
                          : control.error ? Theme.error : Theme.onSurfaceVariant

            Icon {
                anchors.centerIn: parent
                visible: control.marked
                size: 18
                name: control.checkState === Qt.PartiallyChecked ? "remove" : "check"
                color: control.enabled ? (control.error ? Theme.onError : Theme.onPrimary) : Theme.surface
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
}
