import QtQuick
import Kestrim.Ui

// One queue of snack bars for a page: fill the page with it. `show(text, options)` queues a snack
// bar; they appear one after another at the bottom centre. Options: `action` (button text),
// `onAction` (called when it is pressed), `persistent` (stays until acted on or closed, with a
// close button), `duration` (ms, default `defaultDuration`), `showClose`.
// `hideCurrentAndShow` replaces the one on screen at once; `dismiss` closes the current one.
Item {
    id: host

    property int defaultDuration: 4000
    property bool autoHide: true
    property real bottomMargin: 16
    property var current: null
    property var queue: []

    readonly property string currentText: current ? current.text : ""
    /** The button text of the snack bar on screen; "" when it has none. */
    readonly property string currentAction: current ? current.action : ""
    readonly property int pendingCount: queue.length
    /** Whether the current snack bar's time on screen is running. */
    readonly property bool timing: timer.running

    signal actionTriggered(string text, string action)

    function _entry(text, options) {
        const o = options || {};
        return {
            text: String(text),
            action: o.action || "",
            onAction: o.onAction || null,
            persistent: !!o.persistent,
            showClose: o.showClose !== undefined ? !!o.showClose : !!o.persistent,
            duration: o.duration > 0 ? o.duration : host.defaultDuration
        };
    }

    function _present(entry) {
        host.current = entry;
        timer.stop();
        if (entry && !entry.persistent && host.autoHide) {
            timer.interval = entry.duration;
            timer.start();
        }
        if (entry)
            enterAnimation.restart();
    }

    function show(text, options) {
        const entry = _entry(text, options);
        if (host.current === null)
            _present(entry);
        else
            host.queue = host.queue.concat([entry]);
    }

    function hideCurrentAndShow(text, options) {
        _present(_entry(text, options));
    }

    // Presses the current snack bar's button (for a keyboard shortcut that does the same).
    function triggerAction() {
        const entry = host.current;
        if (!entry || entry.action === "")
            return;
        host.dismiss();
        host.actionTriggered(entry.text, entry.action);
        if (entry.onAction)
            entry.onAction();
    }

    function dismiss() {
        if (host.current === null)
            return;
        const next = host.queue.length > 0 ? host.queue[0] : null;
        host.queue = host.queue.slice(1);
        _present(next);
    }

    // Ends the current snack bar's time on screen; persistent ones stay.
    function expire() {
        if (host.current !== null && !host.current.persistent)
            dismiss();
    }

    function clear() {
        host.queue = [];
        _present(null);
    }

    Timer {
        id: timer
        repeat: false
        onTriggered: host.expire()
    }

    SnackBar {
        id: bar
        objectName: "snackBar"
        visible: host.current !== null
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: host.bottomMargin
        width: Math.min(implicitWidth, host.width - 24)
        maximumWidth: Math.min(560, host.width - 24)
        text: host.current ? host.current.text : ""
        actionText: host.current ? host.current.action : ""
        showClose: host.current ? host.current.showClose : false
        onActionClicked: host.triggerAction()
        onCloseClicked: host.dismiss()

        NumberAnimation on opacity {
            id: enterAnimation
            from: 0
            to: 1
            duration: 150
            running: false
        }
    }
}
