pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui

// The reading view of one message, keyed by folder and uid: another message gets a fresh reader
// (and state holder), so nothing of the last one shows through while the next loads.
//
// `scope` makes the holder (createMessage) and names the user's address; `mailbox` is the mailbox
// holder or null (no action buttons then); `services` opens links and saved files (the root);
// `startCompose(draft)` opens a draft in the compose host. `showBack` gives "back-to-list" and
// `showClose` the close button; with neither, an action asks the page around to close.
FocusScope {
    id: viewRoot

    property var scope: null
    property var mailbox: null
    property string folder: ""
    property var uid: undefined
    property SnackBarHost snackHost: null
    // Where an action's outcome is told; the page's own snack bars unless the screen below
    // outlives the view (the narrow page closes as the action ends).
    property SnackBarHost actionSnackHost: snackHost
    property var startCompose: null
    property var services: null
    property bool showBack: false
    property bool showClose: !showBack

    // The reader of the current message (for the page around and tests).
    readonly property alias reader: loader.item

    signal back()
    signal closeRequested()

    objectName: "message-view"
    Accessible.role: Accessible.Pane
    Accessible.name: "Mensagem"

    readonly property string messageKey: viewRoot.folder + "/" + viewRoot.uid

    property bool _completed: false

    function _reload() {
        if (!viewRoot._completed)
            return;
        // A new key makes a new reader; the old one closes its holder as it goes.
        loader.active = false;
        loader.active = viewRoot.uid !== undefined && viewRoot.uid !== null && !!viewRoot.scope;
    }

    onMessageKeyChanged: _reload()
    onScopeChanged: _reload()
    Component.onCompleted: {
        viewRoot._completed = true;
        viewRoot._reload();
    }

    Slot {
        id: loader
        anchors.fill: parent
        focus: true
        active: false
        sourceComponent: MessageReader {
            view: viewRoot
        }
    }
}
