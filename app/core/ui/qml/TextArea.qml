pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui

// A multi-line text input that grows with its text: outlined with a floating label like
// TextField, or `frameless` (only the text and its placeholder, for a message body). It is never
// shorter than `minimumLines`. Tab moves the focus on instead of typing a tab. `textArea` is the
// TextEdit itself.
FocusScope {
    id: root

    property string label: ""
    property string placeholderText: ""
    property alias text: edit.text
    property alias cursorPosition: edit.cursorPosition
    property alias readOnly: edit.readOnly
    property alias wrapMode: edit.wrapMode
    property alias textArea: edit
    property bool frameless: false
    property int minimumLines: 3

    readonly property bool floating: !frameless && label !== "" && (edit.activeFocus || edit.length > 0 || edit.preeditText !== "")
    readonly property bool hovered: hover.hovered
    readonly property color disabledColor: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
    readonly property real verticalPadding: frameless ? 0 : 16
    readonly property real horizontalPadding: frameless ? 0 : 16
    readonly property real lineHeight: edit.contentHeight / Math.max(1, edit.lineCount)

    function clear() { edit.clear(); }

    implicitWidth: 280
    implicitHeight: Math.max(minimumLines * lineHeight, edit.contentHeight) + 2 * verticalPadding
    activeFocusOnTab: true

    NotchedOutline {
        anchors.fill: parent
        visible: !root.frameless
        radius: 4
        borderWidth: edit.activeFocus ? 2 : 1
        borderColor: !root.enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
                     : edit.activeFocus ? Theme.primary
                     : root.hovered ? Theme.onSurface : Theme.outline
        notchStart: 12
        notchWidth: root.floating ? floatingMetrics.width + 8 : 0
    }

    TextMetrics {
        id: floatingMetrics
        font: Theme.bodySmall
        text: root.label
    }

    Text {
        textFormat: Text.PlainText
        visible: !root.frameless && root.label !== ""
        text: root.label
        color: !root.enabled ? root.disabledColor
               : edit.activeFocus ? Theme.primary : Theme.onSurfaceVariant
        font.family: Theme.bodyLarge.family
        font.pixelSize: root.floating ? Theme.bodySmall.pixelSize : Theme.bodyLarge.pixelSize
        x: 16
        y: root.floating ? -height / 2 : root.verticalPadding
        width: Math.max(0, root.width - 32)
        elide: Text.ElideRight

        Behavior on y {
            enabled: root.visible
            NumberAnimation { duration: 120; easing.type: Easing.OutCubic }
        }
    }

    TextEdit {
        id: edit
        x: root.horizontalPadding
        y: root.verticalPadding
        width: root.width - 2 * root.horizontalPadding
        height: root.height - 2 * root.verticalPadding
        focus: true
        color: root.enabled ? Theme.onSurface : root.disabledColor
        selectionColor: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.35)
        selectedTextColor: Theme.onSurface
        font: Theme.bodyLarge
        wrapMode: TextEdit.Wrap
        selectByMouse: true
        persistentSelection: false
        Accessible.role: Accessible.EditableText
        Accessible.name: root.label !== "" ? root.label : root.placeholderText
        Accessible.multiLine: true
        Accessible.readOnly: readOnly

        Keys.onTabPressed: (event) => root.moveFocus(event, true)
        Keys.onBacktabPressed: (event) => root.moveFocus(event, false)

        cursorDelegate: Rectangle {
            width: 2
            color: Theme.primary
            visible: edit.activeFocus && edit.selectionStart === edit.selectionEnd
            SequentialAnimation on opacity {
                running: edit.activeFocus
                loops: Animation.Infinite
                PropertyAction { value: 1 }
                PauseAnimation { duration: 530 }
                PropertyAction { value: 0 }
                PauseAnimation { duration: 530 }
            }
        }

        Text {
            objectName: "placeholder"
            textFormat: Text.PlainText
            width: parent.width
            visible: edit.length === 0 && edit.preeditText === "" && (root.floating || root.frameless || root.label === "")
            text: root.placeholderText
            font: edit.font
            color: root.enabled ? Theme.onSurfaceVariant : root.disabledColor
            wrapMode: Text.Wrap
        }
    }

    MouseArea {
        anchors.fill: parent
        z: -1
        cursorShape: Qt.IBeamCursor
        onPressed: (mouse) => {
            edit.forceActiveFocus();
            edit.cursorPosition = edit.length;
            mouse.accepted = false;
        }
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.IBeamCursor
    }

    function moveFocus(event, forward) {
        const next = root.nextItemInFocusChain(forward);
        if (next && next !== root) {
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
            event.accepted = true;
        }
    }
}
