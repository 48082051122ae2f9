// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Stands in for ComposeCubit: keeps the fields the form reads and records what it asks for.
// Committing takes every piece with an "@" as an address, as the holder's parser would.
QtObject {
    id: fake

    property string mode: "newMessage"
    property string title: "Nova mensagem"
    property var mailboxes: []
    property bool canChangeFrom: false
    property bool hasFrom: from !== ""
    // `fromChanged(address)` is the notify signal here; tests watch it with a SignalSpy.
    property string from: ""
    property var toRecipients: []
    property var ccRecipients: []
    property var bccRecipients: []
    property string pendingTo: ""
    property string pendingCc: ""
    property string pendingBcc: ""
    property string draftSubject: ""
    property string draftText: ""
    property string openingSubject: draftSubject
    property string openingText: draftText
    property string currentSubject: draftSubject
    property string currentText: draftText
    property var attachments: []
    property var forwardedAttachments: []
    property bool ccBccShown: false
    property bool sending: false
    property bool sent: false
    property bool hasError: error !== ""
    property string error: ""
    property bool unauthorized: false
    property bool closed: false
    property var calls: []
    property int openingCursor: -1
    property int cursor: -1
    property bool forgotten: false

    readonly property bool needsDiscardConfirmation:
        (currentSubject !== openingSubject || currentText !== openingText) && (currentSubject.trim() !== "" || currentText.trim() !== "")

    signal suggestionsReady(string kind, string query, var addresses)

    function _record(name, args) { calls = calls.concat([[name].concat(args)]) }
    function callsNamed(name) { return calls.filter(c => c[0] === name) }
    function _suffix(kind) { return kind === "cc" ? "Cc" : kind === "bcc" ? "Bcc" : "To" }

    function changePending(kind, text) {
        _record("changePending", [kind, text])
        fake["pending" + _suffix(kind)] = text
    }
    function commitField(kind) {
        _record("commitField", [kind])
        const pieces = fake["pending" + _suffix(kind)].split(/[,;]/).map(p => p.trim()).filter(p => p !== "")
        const invalid = []
        for (const piece of pieces) {
            if (piece.indexOf("@") > 0)
                addRecipientTo(kind, "", piece)
            else
                invalid.push(piece)
        }
        fake["pending" + _suffix(kind)] = invalid.join(", ")
        return invalid.length === 0
    }
    function addRecipientTo(kind, name, email) {
        _record("addRecipientTo", [kind, name, email])
        // Changed in place, as a list read from the real holder stays tied to it.
        const list = fake[kind + "Recipients"]
        if (!list.some(a => a.email.toLowerCase() === email.toLowerCase())) {
            list.push({ name: name, email: email })
            fake[kind + "RecipientsChanged"]()
        }
        fake["pending" + _suffix(kind)] = ""
        error = ""
    }
    function removeRecipientFrom(kind, name, email) {
        _record("removeRecipientFrom", [kind, name, email])
        fake[kind + "Recipients"] = fake[kind + "Recipients"].filter(a => !(a.name === name && a.email === email))
    }
    function requestSuggestions(kind, query) { _record("requestSuggestions", [kind, query]) }
    function subjectChanged(value) { currentSubject = value; _record("subjectChanged", [value]) }
    function textChanged(value) { currentText = value; _record("textChanged", [value]) }
    function showCcBcc() { ccBccShown = true }
    function startSend() { _record("startSend", []) }
    function startAddAttachments() { _record("startAddAttachments", []) }
    function removeAttachment(index) { _record("removeAttachment", [index]) }
    function close() { closed = true }
    function setCursor(position) { cursor = position }
    function forgetDraft() { forgotten = true }
}
