// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// The recipients of one kind as removable chips, then an input that grows with its text. A
// comma or semicolon, Enter and leaving the input turn the typed text into recipients; what is
// not an address stays in the input. Suggestions from the contacts open under the input.
FocusScope {
    id: field

    /** The session's ComposeCubit. */
    property var compose: null
    /** "to", "cc" or "bcc". */
    property string kind: "to"
    property string label: ""
    /** Shown at the right end, centred in a 40-high box. */
    property Component trailing: null

    readonly property alias input: input
    readonly property alias suggestionsPopup: popup
    /** The chips shown, as {name, email}; replaced only when the holder's list really changes. */
    property var recipients: []
    property var suggestions: []

    readonly property string _suffix: kind === "cc" ? "Cc" : kind === "bcc" ? "Bcc" : "To"
    readonly property var _holderRecipients: compose ? compose[kind + "Recipients"] : []
    readonly property string _pending: compose ? compose["pending" + _suffix] : ""

    function commit() {
        if (!compose)
            return
        compose.commitField(kind)
        _syncInput()
    }

    function choose(entry) {
        if (!compose || !entry)
            return
        compose.addRecipientTo(kind, entry.name || "", entry.email)
        suggestions = []
        _syncInput()
        input.forceActiveFocus()
    }

    // The input takes the holder's pending text; that is no edit to report back.
    property bool _syncing: false
    function _syncInput() {
        const pending = compose ? compose["pending" + _suffix] : ""
        if (input.text !== pending) {
            _syncing = true
            input.text = pending
            input.cursorPosition = input.text.length
            _syncing = false
            suggestions = []
        }
    }

    on_HolderRecipientsChanged: {
        // A plain copy: a list read from the holder may stay tied to it and change under us.
        const next = Array.from(_holderRecipients || [], a => ({ name: a.name, email: a.email }))
        if (JSON.stringify(next) !== JSON.stringify(recipients))
            recipients = next
    }
    on_PendingChanged: _syncInput()

    implicitHeight: row.implicitHeight + 8 + 1
    activeFocusOnTab: false

    Row {
        id: row
        y: 4
        width: parent.width

        Text {
            id: labelText
            textFormat: Text.PlainText
            width: 44
            height: 40
            text: field.label
            font: Theme.bodyLarge
            color: Theme.onSurfaceVariant
            verticalAlignment: Text.AlignVCenter
            Accessible.ignored: true
        }

        Flow {
            id: area
            width: row.width - labelText.width - (trailingBox.visible ? trailingBox.width : 0)
            spacing: 6

            Repeater {
                model: field.recipients.length

                delegate: Item {
                    required property int index
                    readonly property var address: field.recipients[index] || ({ name: "", email: "" })

                    width: chip.width
                    height: 40

                    InputChip {
                        id: chip
                        objectName: "recipient-chip"
                        anchors.verticalCenter: parent.verticalCenter
                        compact: true
                        text: parent.address.name !== "" ? parent.address.name : parent.address.email
                        tooltip: parent.address.email
                        // Reached by Tab, not by clicks, which leave the cursor in the input.
                        focusPolicy: Qt.TabFocus
                        Accessible.name: text + ", " + parent.address.email
                        onRemoveClicked: field.compose.removeRecipientFrom(field.kind, parent.address.name, parent.address.email)
                        Keys.onPressed: (event) => {
                            if (event.key === Qt.Key_Backspace || event.key === Qt.Key_Delete) {
                                event.accepted = true
                                // Focus first: removing the recipient takes this chip away.
                                input.forceActiveFocus()
                                removeClicked()
                            }
                        }
                    }
                }
            }

            TextInput {
                id: input
                objectName: "recipient-" + field.kind

                readonly property real _wanted: metrics.advanceWidth + 24
                width: Math.min(Math.max(_wanted, 160), Math.max(area.width, 160))
                height: 40
                focus: true
                activeFocusOnTab: true
                clip: true
                verticalAlignment: TextInput.AlignVCenter
                font: Theme.bodyLarge
                color: Theme.onSurface
                selectionColor: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.35)
                selectedTextColor: Theme.onSurface
                selectByMouse: true
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                Accessible.role: Accessible.EditableText
                Accessible.name: field.label

                TextMetrics {
                    id: metrics
                    font: input.font
                    text: input.text
                }

                onTextChanged: {
                    if (!field.compose || field._syncing)
                        return
                    field.compose.changePending(field.kind, text)
                    if (text.indexOf(",") >= 0 || text.indexOf(";") >= 0) {
                        field.commit()
                        return
                    }
                    if (text.trim().length < 2)
                        field.suggestions = []
                    field.compose.requestSuggestions(field.kind, text)
                }
                onActiveFocusChanged: {
                    if (!activeFocus) {
                        field.commit()
                        field.suggestions = []
                    }
                }
                Keys.onPressed: (event) => {
                    const open = popup.visible
                    if ((event.key === Qt.Key_Down || event.key === Qt.Key_Up) && open) {
                        popup.moveHighlight(event.key === Qt.Key_Down ? 1 : -1)
                        event.accepted = true
                    } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                               && !(event.modifiers & Qt.ControlModifier)) {
                        // Enter commits the typed text; only a row picked with the arrows is chosen.
                        if (open && popup.highlightedIndex >= 0)
                            field.choose(popup.entryAt(popup.highlightedIndex))
                        else
                            field.commit()
                        event.accepted = true
                    } else if (event.key === Qt.Key_Escape && open) {
                        field.suggestions = []
                        event.accepted = true
                    } else if (event.key === Qt.Key_Backspace && text === "" && field.recipients.length > 0) {
                        const last = field.recipients[field.recipients.length - 1]
                        field.compose.removeRecipientFrom(field.kind, last.name, last.email)
                        event.accepted = true
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.IBeamCursor
                    acceptedButtons: Qt.NoButton
                }

                AutocompletePopup {
                    id: popup
                    objectName: "suggestions-" + field.kind
                    target: input
                    model: field.suggestions
                    active: input.activeFocus
                    closePolicy: T.Popup.NoAutoClose
                    onPicked: (index, entry) => field.choose(entry)
                }
            }
        }

        Item {
            id: trailingBox
            visible: field.trailing !== null
            width: childrenRect.width
            height: 40

            // A Repeater rather than a Loader: Qt 6.4 makes a bound component through a Repeater only.
            Repeater {
                model: field.trailing !== null ? 1 : 0
                delegate: field.trailing
                onItemAdded: (index, item) => item.y = Qt.binding(() => (trailingBox.height - item.height) / 2)
            }
        }
    }

    // Clicking anywhere on the row's free space puts the cursor in the input.
    TapHandler {
        onTapped: input.forceActiveFocus()
    }

    Divider {
        anchors.bottom: parent.bottom
        width: parent.width
    }

    Connections {
        target: field.compose
        ignoreUnknownSignals: true
        function onSuggestionsReady(kind, query, addresses) {
            // Only the answer for what is typed now is shown.
            if (kind === field.kind && query === input.text && input.activeFocus)
                field.suggestions = addresses
        }
    }
}
