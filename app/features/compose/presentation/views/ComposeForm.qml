// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T
import Kestrim.Compose

// The editing surface of a compose session: sender, recipients, subject, body and files scroll
// together; the error banner and the buttons stay below. Subject and body are filled from the
// draft once; after that text only flows from the editors to the holder.
FocusScope {
    id: form

    /** The session's ComposeCubit. */
    property var compose: null
    readonly property bool sending: compose ? compose.sending : false
    readonly property alias subjectInput: subject
    readonly property alias bodyEdit: body.textArea
    readonly property alias scroller: scroller

    /** The undo delay of "Enviar" in seconds; -1 hides its button (nothing holds sends). */
    property int sendDelaySeconds: -1

    signal discardRequested()
    signal sendDelayRequested()

    /** @brief Text typed in a recipient input that is not a recipient yet. */
    function hasTypedRecipientText() {
        return toField.input.text.trim() !== "" || ccField.input.text.trim() !== ""
               || bccField.input.text.trim() !== ""
    }

    function send() {
        if (compose && !sending)
            compose.startSend()
    }

    // The same actions as the buttons below, for the command palette.
    Command {
        commandId: "compose-send"
        text: "Enviar"
        group: "Mensagem em edição"
        shortcut: "Ctrl+Enter"
        enabled: !!form.compose && !form.sending
        onTriggered: form.send()
    }
    Command {
        commandId: "compose-attach"
        text: "Anexar arquivos"
        group: "Mensagem em edição"
        enabled: !!form.compose && !form.sending
        onTriggered: form.compose.startAddAttachments()
    }
    Command {
        commandId: "compose-send-delay"
        text: "Desfazer envio"
        group: "Mensagem em edição"
        enabled: form.sendDelaySeconds >= 0 && !form.sending
        onTriggered: form.sendDelayRequested()
    }
    Command {
        commandId: "compose-discard"
        text: "Descartar"
        group: "Mensagem em edição"
        enabled: !form.sending
        onTriggered: form.discardRequested()
    }

    property Item _lastFocused: null
    function restoreFocus() {
        const target = _lastFocused && _lastFocused.visible ? _lastFocused : toField.input
        target.forceActiveFocus()
    }

    // Keeps the item with the cursor inside the scrolled area.
    function _reveal(item, rect) {
        if (!item || !item.activeFocus)
            return
        const top = item.mapToItem(column, rect.x, rect.y).y
        const bottom = top + rect.height
        if (top < scroller.contentY)
            scroller.contentY = Math.max(0, top - 8)
        else if (bottom > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(scroller.contentHeight - scroller.height, bottom - scroller.height + 8)
    }

    // Only a real change of the files replaces the chips (the holder notifies on every keystroke).
    property var _files: []
    readonly property var _holderFiles: compose ? compose.attachments : []
    on_HolderFilesChanged: {
        // A plain copy: a list read from the holder may stay tied to it and change under us.
        const next = Array.from(_holderFiles || [], f => ({ filename: f.filename, sizeLabel: f.sizeLabel }))
        if (JSON.stringify(next) !== JSON.stringify(_files))
            _files = next
    }

    Component.onCompleted: {
        if (!compose)
            return
        subject.text = compose.draftSubject
        body.text = compose.draftText
        _filled = true
        const mode = compose.mode
        // A draft brought back from disk opens where its cursor was.
        const kept = compose.openingCursor !== undefined && compose.openingCursor >= 0
        if (kept) {
            body.textArea.cursorPosition = Math.min(compose.openingCursor, body.textArea.length)
            Later.call(() => { if (body) body.textArea.forceActiveFocus() })
            return
        }
        if (mode !== "newMessage")
            body.textArea.cursorPosition = 0
        // A reply writes above the quotation; a new message starts with its recipients.
        if (mode === "reply" || mode === "replyAll")
            Later.call(() => { if (body) body.textArea.forceActiveFocus() })
        else if (mode === "newMessage")
            Later.call(() => { if (toField) toField.input.forceActiveFocus() })
    }
    property bool _filled: false

    Window.onActiveFocusItemChanged: {
        const item = Window.activeFocusItem
        if (item === subject || item === body.textArea || item === toField.input || item === ccField.input || item === bccField.input)
            _lastFocused = item
    }

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: form.activeFocus
        onActivated: form.send()
    }

    Flickable {
        id: scroller
        anchors.top: parent.top
        anchors.bottom: banner.top
        width: parent.width
        contentWidth: width
        contentHeight: column.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 16
            width: scroller.width - 32

            FromField {
                width: parent.width
                visible: form.compose ? form.compose.hasFrom : false
                compose: form.compose
            }

            RecipientField {
                id: toField
                width: parent.width
                compose: form.compose
                kind: "to"
                label: "Para"
                trailing: form.compose && form.compose.ccBccShown ? null : ccBccButton
            }
            RecipientField {
                id: ccField
                width: parent.width
                visible: form.compose ? form.compose.ccBccShown : false
                compose: form.compose
                kind: "cc"
                label: "Cc"
            }
            RecipientField {
                id: bccField
                width: parent.width
                visible: form.compose ? form.compose.ccBccShown : false
                compose: form.compose
                kind: "bcc"
                label: "Cco"
            }

            Item {
                width: parent.width
                height: subject.height + 24 + 1

                TextInput {
                    id: subject
                    objectName: "compose-subject"
                    y: 12
                    width: parent.width
                    activeFocusOnTab: true
                    clip: true
                    font: Theme.bodyLarge
                    color: Theme.onSurface
                    selectionColor: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.35)
                    selectedTextColor: Theme.onSurface
                    selectByMouse: true
                    Accessible.role: Accessible.EditableText
                    Accessible.name: "Assunto"
                    onTextChanged: if (form._filled) form.compose.subjectChanged(text)
                    // Enter moves on to the body, as a one-line field has nothing else to do with it.
                    Keys.onReturnPressed: (event) => {
                        if (event.modifiers & Qt.ControlModifier) { event.accepted = false; return }
                        body.textArea.forceActiveFocus()
                    }
                    Keys.onEnterPressed: (event) => {
                        if (event.modifiers & Qt.ControlModifier) { event.accepted = false; return }
                        body.textArea.forceActiveFocus()
                    }

                    Text {
                        textFormat: Text.PlainText
                        anchors.fill: parent
                        visible: subject.text === "" && subject.preeditText === ""
                        text: "Assunto"
                        font: subject.font
                        color: Theme.onSurfaceVariant
                        elide: Text.ElideRight
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.IBeamCursor
                        acceptedButtons: Qt.NoButton
                    }
                }
                Divider {
                    anchors.bottom: parent.bottom
                    width: parent.width
                }
            }

            Item {
                width: parent.width
                height: body.height + 24

                TextArea {
                    id: body
                    y: 12
                    width: parent.width
                    frameless: true
                    minimumLines: 10
                    textArea.objectName: "compose-body"
                    textArea.textFormat: TextEdit.PlainText
                    textArea.Accessible.name: "Mensagem"
                }
                // Straight from the editor to the holder, so a long body makes no script garbage per keystroke.
                EditorTextSync {
                    editor: body.textArea
                    target: form.compose
                    enabled: form._filled
                }
            }
            Connections {
                target: body.textArea
                function onCursorRectangleChanged() { form._reveal(body.textArea, body.textArea.cursorRectangle) }
                function onCursorPositionChanged() {
                    if (form._filled && form.compose && form.compose.setCursor)
                        form.compose.setCursor(body.textArea.cursorPosition)
                }
            }

            AttachmentStrip {
                id: strip
                objectName: "compose-attachments"
                width: parent.width
                visible: forwarded.length > 0 || files.length > 0
                forwarded: form.compose ? form.compose.forwardedAttachments : []
                files: form._files
                onRemoveRequested: (index) => form.compose.removeAttachment(index)
            }
        }
    }

    Component {
        id: ccBccButton
        TextButton {
            objectName: "compose-show-cc"
            text: "Cc Cco"
            onClicked: form.compose.showCcBcc()
        }
    }

    Rectangle {
        id: banner
        objectName: "compose-error"
        anchors.bottom: bar.top
        width: parent.width
        height: visible ? errorText.implicitHeight + 16 : 0
        visible: form.compose ? form.compose.hasError : false
        color: Theme.errorContainer

        Text {
            id: errorText
            objectName: "compose-error-text"
            textFormat: Text.PlainText
            x: 16
            y: 8
            width: parent.width - 32
            text: form.compose ? form.compose.error : ""
            font: Theme.bodyMedium
            color: Theme.onErrorContainer
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }

    Item {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        height: 8 + 40 + 12

        FilledButton {
            id: sendButton
            objectName: "compose-send"
            x: 16
            y: 8
            icon.name: "send"
            text: "Enviar"
            busy: form.sending
            busyText: "Enviando"
            enabled: !form.sending
            Accessible.name: form.sending ? "Enviando" : "Enviar"
            onClicked: form.send()

            LazyToolTip {
                text: "Enviar (Ctrl+Enter)"
                shown: sendButton.hovered && !form.sending
            }
        }
        IconButton {
            objectName: "compose-attach"
            anchors.left: sendButton.right
            anchors.leftMargin: 8
            y: 8
            icon.name: "attach_file"
            tooltip: "Anexar arquivos"
            enabled: !form.sending
            Accessible.name: tooltip
            onClicked: form.compose.startAddAttachments()
        }
        IconButton {
            objectName: "compose-send-delay"
            visible: form.sendDelaySeconds >= 0
            anchors.right: discardButton.left
            y: 8
            icon.name: "outlined/schedule"
            tooltip: form.sendDelaySeconds > 0 ? "Desfazer envio: " + form.sendDelaySeconds + " s" : "Desfazer envio: desligado"
            enabled: !form.sending
            Accessible.name: tooltip
            onClicked: form.sendDelayRequested()
        }
        IconButton {
            id: discardButton
            objectName: "compose-discard"
            anchors.right: parent.right
            anchors.rightMargin: 8
            y: 8
            icon.name: "delete_outline"
            tooltip: "Descartar"
            enabled: !form.sending
            Accessible.name: tooltip
            onClicked: form.discardRequested()
        }
    }
}
