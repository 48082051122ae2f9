import QtQuick
import Kestrim.Ui
import QtQuick.Layouts
import QtQuick.Templates as T

// A list row: leading (an icon name, or any component), title, optional subtitle, trailing (a
// short text and/or any component). 56 high with one line and 72 with two; `dense` makes it 40
// and 56. `selected` fills it with the secondary container.
T.ItemDelegate {
    id: control

    property string title: text
    property string subtitle: ""
    property string leadingIcon: ""
    property color leadingIconColor: Theme.onSurfaceVariant
    property int leadingIconSize: 24
    property Component leading: null
    property Component trailing: null
    property string trailingText: ""
    property bool dense: false
    property bool selected: false
    property real radius: 0
    property font titleFont: dense ? Theme.bodyMedium : Theme.bodyLarge
    property color titleColor: enabled ? Theme.onSurface : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
    property color subtitleColor: Theme.onSurfaceVariant
    property int subtitleLineCount: 1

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
    focusPolicy: Qt.StrongFocus
    Accessible.name: subtitle !== "" ? title + ", " + subtitle : title
    leftPadding: 16
    rightPadding: 16
    spacing: 16
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(subtitle !== "" ? (dense ? 56 : 72) : (dense ? 40 : 56),
                             implicitContentHeight + (dense ? 8 : 16))

    contentItem: RowLayout {
        spacing: control.spacing

        Icon {
            visible: control.leadingIcon !== "" && control.leading === null
            name: control.leadingIcon
            size: control.leadingIconSize
            color: control.leadingIconColor
        }
        // Repeaters rather than Loaders: Qt 6.4 makes a bound component through a Repeater only.
        Repeater {
            model: control.leading !== null ? 1 : 0
            delegate: control.leading
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: control.title
                font: control.titleFont
                color: control.titleColor
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: control.subtitle !== ""
                text: control.subtitle
                font: Theme.bodyMedium
                color: control.subtitleColor
                elide: Text.ElideRight
                wrapMode: control.subtitleLineCount > 1 ? Text.Wrap : Text.NoWrap
                maximumLineCount: control.subtitleLineCount
            }
        }
        Text {
            textFormat: Text.PlainText
            visible: control.trailingText !== ""
            text: control.trailingText
            font: Theme.labelSmall
            color: Theme.onSurfaceVariant
        }
        Repeater {
            model: control.trailing !== null ? 1 : 0
            delegate: control.trailing
        }
    }

    background: Rectangle {
        radius: control.radius
        color: control.selected ? Theme.secondaryContainer : "transparent"

        Behavior on color {
            ColorAnimation { duration: 150 }
        }

        StateLayer {
            anchors.fill: parent
            radius: control.radius
            baseColor: control.selected ? Theme.onSecondaryContainer : Theme.onSurface
            hovered: control.hovered
            pressed: control.down
            // A list that keeps the focus itself marks its current row as `highlighted`.
            focused: control.visualFocus || control.highlighted
            // Rows sit edge to edge in clipping lists: the ring goes inside.
            ringOffset: -3
        }
    }
}
