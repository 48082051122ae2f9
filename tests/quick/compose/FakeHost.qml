// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Stands in for ComposeHostCubit. Its boxes follow the real sizes closely enough to check that
// the window applies what the host gives; grip drags are recorded and applied as the host would.
QtObject {
    id: host

    property var draft: undefined
    property bool isOpen: false
    property int sessionId: 0
    property string title: "Nova mensagem"
    property bool minimized: false
    property bool maximized: false
    property real wantedWidth: 560
    property real wantedHeight: 640
    readonly property string busyNotice: "Termine ou feche a mensagem que você está escrevendo."
    property var grips: []
    property int dismissCalls: 0

    function _clamp(v, lo, hi) { return Math.max(lo, Math.min(hi, v)) }

    function openDraft(d) {
        if (isOpen) { minimized = false; return false }
        // The real holder changes all of these in one step; the session number goes first here.
        sessionId += 1; draft = d; minimized = false; maximized = false; isOpen = true
        return true
    }
    function openNewMessage() { return openDraft(undefined) }
    function opensInWindow(width) { return width >= 840 }
    function dismiss() { dismissCalls += 1; draft = undefined; isOpen = false; minimized = false; maximized = false }
    function toggleMinimized() { minimized = !minimized && isOpen; maximized = false }
    function toggleMaximized() { maximized = !maximized && isOpen; minimized = false }
    function resize(w, h) { wantedWidth = w; wantedHeight = h }
    function dockedBox(vw, vh, ww, wh) {
        const w = _clamp(ww, 400, Math.max(vw - 48, 400))
        const h = _clamp(wh, 320, Math.max(vh - 24, 320))
        return Qt.rect(vw - 24 - w, vh - h, w, h)
    }
    function maximizedBox(vw, vh) {
        const w = _clamp(vw - 96, 400, 1100)
        const h = _clamp(vh - 64, 320, 900)
        return Qt.rect((vw - w) / 2, (vh - h) / 2, w, h)
    }
    function formHeight(h) { return h - 48 }
    function dragGrip(grip, dx, dy, vw, vh) {
        grips = grips.concat([[grip, dx, dy]])
        const shown = dockedBox(vw, vh, wantedWidth, wantedHeight)
        const w = grip === 1 || grip === 2 ? _clamp(shown.width - dx, 400, Math.max(vw - 48, 400)) : shown.width
        const h = grip === 0 || grip === 2 ? _clamp(shown.height - dy, 320, Math.max(vh - 24, 320)) : shown.height
        resize(w, h)
    }
}
