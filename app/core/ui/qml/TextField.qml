pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A text field, outlined or filled: a label that floats up when the field has focus or text, a
// hint, an optional leading icon and trailing control, error text under the field (which also
// turns the field red), supporting text, a character counter, and password hiding with a
// show/hide button (tooltips `revealTooltip` / `concealTooltip`). `input` is the TextInput itself.
FocusScope {
    id: root

    enum Variant { Outlined, Filled }

    property int variant: TextField.Outlined
    property string label: ""
    property string placeholderText: ""
    property alias text: input.text
    property string leadingIcon: ""
    property Component trailing: null
    property string errorText: ""
    property string supportingText: ""
    property int maximumLength: -1
    property bool showCounter: maximumLength > 0
    property bool password: false
    property bool revealed: false
    property string revealTooltip: "Mostrar senha"
    property string concealTooltip: "Esconder senha"
    property bool dense: false
    property alias readOnly: input.readOnly
    property alias inputMethodHints: input.inputMethodHints
    property alias validator: input.validator
    property alias horizontalAlignment: input.horizontalAlignment
    property alias input: input
    property color fillColor: variant === TextField.Filled ? Theme.surfaceContainerHighest : "transparent"
    property real radius: 4
    property bool showIndicator: true
    property bool reserveSupportingSpace: false

    readonly property bool hasError: errorText !== ""
    readonly property bool showsSupporting: reserveSupportingSpace || hasError || supportingText !== "" || showCounter
    readonly property bool floating: label !== "" && (input.activeFocus || input.text !== "" || input.preeditText !== "")
    readonly property bool hovered: hover.hovered
    readonly property bool fullyRounded: variant === TextField.Outlined || radius > 4
    readonly property color accent: hasError ? Theme.error : Theme.primary
    readonly property color disabledColor: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)

    signal accepted()
    signal editingFinished()

    function selectAll() { input.selectAll(); }
    function clear() { input.clear(); }

    implicitWidth: 280
    implicitHeight: box.height + (showsSupporting ? supporting.height + 4 : 0)
    activeFocusOnTab: true

    Item {
        id: box
        width: parent.width
        height: root.dense ? (root.variant === TextField.Filled && root.label !== "" ? 48 : 40) : 56

        readonly property real textX: root.leadingIcon !== "" ? 52 : 16
        readonly property real trailingWidth: trailingRow.width > 0 ? trailingRow.width + 4 : 0

        PartRoundedRect {
            anchors.fill: parent
            radius: root.radius
            roundBottom: root.fullyRounded
            color: root.enabled ? root.fillColor
                                : (root.variant === TextField.Filled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.04)
                                                                      : "transparent")
        }
        StateLayer {
            anchors.fill: parent
            visible: root.variant === TextField.Filled
            radius: root.fullyRounded ? root.radius : 0
            hovered: root.hovered && !input.activeFocus
        }

        NotchedOutline {
            anchors.fill: parent
            visible: root.variant === TextField.Outlined && root.showIndicator
            radius: root.radius
            borderWidth: input.activeFocus ? 2 : 1
            borderColor: !root.enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
                         : input.activeFocus || root.hasError ? root.accent
                         : root.hovered ? Theme.onSurface : Theme.outline
            notchStart: 12
            notchWidth: root.floating ? floatingMetrics.width + 8 : 0
        }
        Rectangle {
            visible: root.variant === TextField.Filled && root.showIndicator && !root.fullyRounded
            anchors.bottom: parent.bottom
            width: parent.width
            height: input.activeFocus ? 2 : 1
            color: !root.enabled ? root.disabledColor
                   : input.activeFocus || root.hasError ? root.accent
                   : root.hovered ? Theme.onSurface : Theme.onSurfaceVariant
        }

        Icon {
            visible: root.leadingIcon !== ""
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            name: root.leadingIcon
            size: 24
            color: root.enabled ? Theme.onSurfaceVariant : root.disabledColor
        }

        TextMetrics {
            id: floatingMetrics
            font: Theme.bodySmall
            text: root.label
        }

        Text {
            id: labelText
            textFormat: Text.PlainText
            visible: root.label !== ""
            text: root.label
            color: !root.enabled ? root.disabledColor
                   : root.hasError ? Theme.error
                   : input.activeFocus ? Theme.primary : Theme.onSurfaceVariant
            font.family: Theme.bodyLarge.family
            font.letterSpacing: root.floating ? Theme.bodySmall.letterSpacing : Theme.bodyLarge.letterSpacing
            font.pixelSize: root.floating ? Theme.bodySmall.pixelSize : Theme.bodyLarge.pixelSize
            x: root.floating && root.variant === TextField.Outlined ? 16 : box.textX
            y: !root.floating ? (box.height - height) / 2
               : root.variant === TextField.Outlined ? -height / 2 : 6
            width: Math.max(0, box.width - x - 16 - box.trailingWidth)
            elide: Text.ElideRight

            Behavior on y {
                enabled: root.visible
                NumberAnimation { duration: 120; easing.type: Easing.OutCubic }
            }
            Behavior on x {
                enabled: root.visible
                NumberAnimation { duration: 120; easing.type: Easing.OutCubic }
            }
        }

        TextInput {
            id: input
            x: box.textX
            width: box.width - x - 16 - box.trailingWidth + (box.trailingWidth > 0 ? 12 : 0)
            y: root.variant === TextField.Filled && root.label !== "" ? box.height - height - (root.dense ? 6 : 8)
                                                                     : (box.height - height) / 2
            focus: true
            clip: true
            color: root.enabled ? Theme.onSurface : root.disabledColor
            selectionColor: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.35)
            selectedTextColor: Theme.onSurface
            font: Theme.bodyLarge
            selectByMouse: true
            maximumLength: root.maximumLength > 0 ? root.maximumLength : 32767
            echoMode: root.password && !root.revealed ? TextInput.Password : TextInput.Normal
            verticalAlignment: TextInput.AlignVCenter
            onAccepted: root.accepted()
            onEditingFinished: root.editingFinished()
            Accessible.role: Accessible.EditableText
            Accessible.name: root.label !== "" ? root.label : root.placeholderText
            Accessible.description: root.hasError ? root.errorText : root.supportingText
            Accessible.readOnly: readOnly

            cursorDelegate: Rectangle {
                width: 2
                color: root.accent
                visible: input.activeFocus && input.selectionStart === input.selectionEnd
                SequentialAnimation on opacity {
                    running: input.activeFocus
                    loops: Animation.Infinite
                    PropertyAction { value: 1 }
                    PauseAnimation { duration: 530 }
                    PropertyAction { value: 0 }
                    PauseAnimation { duration: 530 }
                }
            }

            Text {
                textFormat: Text.PlainText
                anchors.fill: parent
                visible: input.text === "" && input.preeditText === "" && (root.floating || root.label === "")
                text: root.placeholderText
                font: input.font
                color: root.enabled ? Theme.onSurfaceVariant : root.disabledColor
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
        }

        MouseArea {
            anchors.fill: parent
            z: -1
            cursorShape: Qt.IBeamCursor
            onPressed: (mouse) => {
                input.forceActiveFocus();
                mouse.accepted = false;
            }
        }
        HoverHandler {
            id: hover
            cursorShape: Qt.IBeamCursor
        }

        Row {
            id: trailingRow
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter

            // A Repeater rather than a Loader: Qt 6.4 makes a bound component through a Repeater only.
            Repeater {
                model: root.trailing !== null ? 1 : 0
                delegate: root.trailing
                onItemAdded: (index, item) => item.y = Qt.binding(() => (trailingRow.height - item.height) / 2)
            }
            IconButton {
                objectName: "revealButton"
                visible: root.password
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.NoFocus
                icon.name: root.revealed ? "visibility_off" : "visibility"
                tooltip: root.revealed ? root.concealTooltip : root.revealTooltip
                onClicked: root.revealed = !root.revealed
            }
            Item {
                visible: root.hasError && root.trailing === null && !root.password
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                Icon {
                    anchors.centerIn: parent
                    name: "error"
                    size: 24
                    color: Theme.error
                }
            }
        }
    }

    Item {
        id: supporting
        visible: root.showsSupporting
        anchors.top: box.bottom
        anchors.topMargin: 4
        width: parent.width
        height: Math.max(16, supportingLabel.implicitHeight)

        Text {
            id: supportingLabel
            objectName: "supportingText"
            textFormat: Text.PlainText
            x: 16
            width: parent.width - 32 - (root.showCounter ? counter.width + 16 : 0)
            text: root.hasError ? root.errorText : root.supportingText
            font: Theme.bodySmall
            color: !root.enabled ? root.disabledColor : root.hasError ? Theme.error : Theme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Text {
            id: counter
            objectName: "counter"
            textFormat: Text.PlainText
            visible: root.showCounter
            anchors.right: parent.right
            anchors.rightMargin: 16
            text: input.length + "/" + root.maximumLength
            font: Theme.bodySmall
            color: !root.enabled ? root.disabledColor : root.hasError ? Theme.error : Theme.onSurfaceVariant
        }
    }
}
