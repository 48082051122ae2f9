import QtQuick

// The keyboard map of the message list. Every key acts through the same holder operations and
// done texts as the buttons: actions go to the checked messages while any are checked, else to
// the current row. Keys are ignored while a text field has focus.
QtObject {
    id: keys

    property var mailbox: null
    property var model: null
    // The MessageList: currentIndex, rowAt(i), moveCurrent(step), checkRange(i).
    property var list: null
    property var actions: null
    // The removing actions offered in the open folder (action maps).
    property var removeActions: []
    // Called with (uid, folder) to open a row.
    property var open: null

    readonly property var _hints: ({
        "archive": "e",
        "trash": "#",
        "flag": "s",
        "unflag": "s",
        "unread": "Shift+U"
    })

    // The key an action's button answers to, for its tooltip; empty when it has none.
    function hint(actionId) {
        return keys._hints[actionId] || "";
    }

    // An action's label with its key: "Arquivar (e)".
    function tooltip(label, actionId) {
        const key = hint(actionId);
        return key !== "" ? label + " (" + key + ")" : label;
    }

    function _typing(item) {
        return !!item && typeof item.cursorPosition === "number" && item.readOnly !== true;
    }

    function _offers(actionId) {
        for (let i = 0; i < keys.removeActions.length; ++i) {
            if (keys.removeActions[i].id === actionId)
                return true;
        }
        return false;
    }

    // The messages an action key acts on: undefined for the checked ones, [uid] for the current
    // row, null when there is nothing to act on.
    function _targets() {
        if (keys.mailbox.selecting)
            return undefined;
        const row = keys.list ? keys.list.rowAt(keys.list.currentIndex) : null;
        return row ? [row.uid] : null;
    }

    function _run(actionId) {
        const uids = _targets();
        if (uids === null || !keys.actions)
            return false;
        keys.actions.run(actionId, null, uids);
        return true;
    }

    function _star() {
        if (keys.mailbox.selecting)
            return _run(keys.model.anyCheckedUnflagged ? "flag" : "unflag");
        const row = keys.list.rowAt(keys.list.currentIndex);
        return row ? _run(row.flagged ? "unflag" : "flag") : false;
    }

    // Whether the open folder offers this action ("archive" is not offered in the archive, say).
    function offers(actionId) {
        return actionId !== "archive" || _offers(actionId);
    }

    // Runs an action ("star" gives or takes the star) as its key does: on the checked messages, else
    // on the current row. False when there is nothing to act on.
    function act(actionId) {
        if (!keys.mailbox || !keys.list || !offers(actionId))
            return false;
        return actionId === "star" ? _star() : _run(actionId);
    }

    // Handles one key press; gives whether it was used. `focusItem` is the window's focused item.
    function handle(event, focusItem) {
        if (!keys.mailbox || !keys.list || _typing(focusItem))
            return false;
        const mods = event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier);
        const shift = (event.modifiers & Qt.ShiftModifier) !== 0;
        if (mods === Qt.ControlModifier && event.key === Qt.Key_A) {
            keys.mailbox.setCheckedUids(keys.model.uids());
            return true;
        }
        if (mods !== 0)
            return false;
        switch (event.key) {
        case Qt.Key_Down:
            keys.list.moveCurrent(1);
            return true;
        case Qt.Key_Up:
            keys.list.moveCurrent(-1);
            return true;
        case Qt.Key_Return:
        case Qt.Key_Enter: {
            // Enter on a focused button is that button's.
            if (!keys.list.view.activeFocus)
                return false;
            const row = keys.list.rowAt(keys.list.currentIndex);
            if (row && keys.open)
                keys.open(row.uid, row.folder);
            return !!row;
        }
        case Qt.Key_Delete:
            return _run("trash");
        case Qt.Key_Escape:
            if (!keys.mailbox.selecting)
                return false;
            keys.mailbox.setCheckedUids([]);
            return true;
        }
        if (shift && event.key === Qt.Key_U)
            return _run("unread");
        switch (event.text) {
        case "j":
            keys.list.moveCurrent(1);
            return true;
        case "k":
            keys.list.moveCurrent(-1);
            return true;
        case "o": {
            const row = keys.list.rowAt(keys.list.currentIndex);
            if (row && keys.open)
                keys.open(row.uid, row.folder);
            return !!row;
        }
        case "x": {
            const i = keys.list.currentIndex;
            const row = keys.list.rowAt(i);
            if (row)
                keys.list.toggleRow(i, false);
            return !!row;
        }
        case "e":
            return _offers("archive") ? _run("archive") : false;
        case "#":
            return _run("trash");
        case "s":
            return _star();
        }
        return false;
    }
}
