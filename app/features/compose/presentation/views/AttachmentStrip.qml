// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui

// The draft's files as chips that wrap: first the forwarded message's attachments (kept by the
// service, never removed here), then the files the user added, each with its size and a remove
// button.
Flow {
    id: strip

    /** Names of the forwarded message's attachments. */
    property var forwarded: []
    /** The added files, as {filename, sizeLabel}. */
    property var files: []

    signal removeRequested(int index)

    spacing: 8
    bottomPadding: 12

    Repeater {
        model: strip.forwarded.length

        Chip {
            required property int index
            objectName: "forwarded-attachment"
            kind: Chip.Input
            removable: false
            icon.name: "attach_file"
            icon.width: 18
            text: strip.forwarded[index] || ""
            tooltip: "Anexo da mensagem original"
            focusPolicy: Qt.NoFocus
            Accessible.name: text + ", anexo da mensagem original"
        }
    }

    Repeater {
        model: strip.files.length

        Chip {
            id: chip
            required property int index
            readonly property var file: strip.files[index] || ({ filename: "", sizeLabel: "" })
            objectName: "attachment"
            kind: Chip.Input
            icon.name: "attach_file"
            icon.width: 18
            text: file.filename + " (" + file.sizeLabel + ")"
            Accessible.name: text
            onRemoveClicked: strip.removeRequested(index)
            // Delete removes the focused chip, as its remove button does.
            Keys.onDeletePressed: strip.removeRequested(index)
        }
    }
}
