pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// The open list of the mailbox: rows over the diffing model (built lazily as they come into
// view), the loading, empty and error states, pull-to-refresh and, when not paged, loading the
// next page while scrolling. Rows are checked, opened and acted on through the holder.
FocusScope {
    id: root

    property var mailbox: null
    property var model: null
    property bool paged: false
    // MailActions, through which row buttons run their actions.
    property var actions: null
    // The removing actions offered in the open folder.
    property var removeActions: []
    // The keyboard map (key hints in tooltips).
    property var keys: null
    // Load the next page when less than this remains below the visible part.
    property real loadAhead: 1500

    property alias view: view
    property alias currentIndex: view.currentIndex
    // The row a Shift+click extends from.
    property int anchorIndex: -1

    readonly property int rowCount: model ? model.count : 0
    readonly property bool failed: !!mailbox && mailbox.error !== "" && Number(mailbox.loadedCount) === 0
    readonly property bool waiting: !!mailbox && (mailbox.loading || (paged && Number(mailbox.loadedCount) > 0))

    // Every page starts at its top.
    readonly property int viewPage: mailbox ? mailbox.viewPage : 1
    onViewPageChanged: {
        view.currentIndex = -1;
        view.positionViewAtBeginning();
        root.anchorIndex = -1;
    }

    // A row was opened (tapped while nothing is checked, or Enter).
    signal activated(var uid, string folder)

    // What a row shows, for the keyboard: uid, folder, seen, flagged; null outside the rows.
    function rowAt(index) {
        if (index < 0 || index >= root.rowCount)
            return null;
        const item = view.itemAtIndex(index);
        if (!item)
            return null;
        return { uid: item.uid, folder: item.folder, seen: item.seen, flagged: item.flagged };
    }

    function moveCurrent(step) {
        if (root.rowCount === 0)
            return;
        const next = view.currentIndex < 0 ? (step > 0 ? 0 : root.rowCount - 1)
                                           : Math.max(0, Math.min(root.rowCount - 1, view.currentIndex + step));
        view.currentIndex = next;
        view.positionViewAtIndex(next, ListView.Contain);
        view.forceActiveFocus();
    }

    // The check action of row `index`; with `range`, every row from the anchor to it is checked.
    function toggleRow(index, range) {
        const uids = root.model.uids();
        if (index < 0 || index >= uids.length)
            return;
        if (range && root.anchorIndex >= 0 && root.anchorIndex < uids.length) {
            const from = Math.min(root.anchorIndex, index);
            const to = Math.max(root.anchorIndex, index);
            const base = root.mailbox.allChecked ? uids : root.mailbox.checkedUids;
            const set = {};
            const merged = [];
            const add = (uid) => {
                if (!set[uid]) {
                    set[uid] = true;
                    merged.push(uid);
                }
            };
            for (let i = 0; i < base.length; ++i)
                add(base[i]);
            for (let i = from; i <= to; ++i)
                add(uids[i]);
            root.mailbox.setCheckedUids(merged);
        } else {
            root.mailbox.toggleChecked(uids[index]);
        }
        root.anchorIndex = index;
    }

    function _tap(tile, modifiers) {
        view.currentIndex = tile.index;
        view.forceActiveFocus();
        if (modifiers & Qt.ShiftModifier)
            toggleRow(tile.index, true);
        else if (root.mailbox.selecting)
            toggleRow(tile.index, false);
        else
            root.activated(tile.uid, tile.folder);
    }

    function _check(tile, modifiers) {
        view.currentIndex = tile.index;
        view.forceActiveFocus();
        toggleRow(tile.index, (modifiers & Qt.ShiftModifier) !== 0);
    }

    function _maybeLoadMore() {
        if (root.paged || !root.mailbox || root.rowCount === 0 || !root.mailbox.hasMore)
            return;
        const remaining = view.originY + view.contentHeight - (view.contentY + view.height);
        if (remaining < root.loadAhead)
            root.mailbox.startLoadMore();
    }

    // The list holds the keyboard focus before any row is current (j or an arrow makes one): the
    // ring round it shows where the keys go.
    Rectangle {
        objectName: "list-focus-ring"
        anchors.fill: view
        z: 1
        visible: view.activeFocus && view.currentIndex < 0 && view.visible
        color: "transparent"
        border.width: 3
        border.color: Theme.secondary
    }

    ListView {
        id: view
        objectName: root.paged ? "page-" + (root.mailbox ? root.mailbox.viewPage : 1) : "message-list"
        anchors.fill: parent
        visible: root.rowCount > 0
        focus: true
        activeFocusOnTab: true
        clip: true
        model: root.model
        currentIndex: -1
        keyNavigationEnabled: false
        boundsBehavior: Flickable.DragOverBounds
        reuseItems: true
        Accessible.role: Accessible.List
        Accessible.name: "Mensagens"

        delegate: MessageTile {
            id: tile
            required property var model
            index: model.index
            uid: model.uid
            folder: model.folder || ""
            key: model.key || ""
            subjectText: model.subjectText || ""
            senderText: model.senderText || ""
            date: model.date
            seen: !!model.seen
            flagged: !!model.flagged
            selected: !!model.selected
            checked: !!model.checked
            width: ListView.view.width
            removeActions: root.removeActions
            keys: root.keys
            divider: tile.index < root.rowCount - 1
            current: ListView.isCurrentItem && view.activeFocus
            onTapped: (modifiers) => root._tap(tile, modifiers)
            onCheckRequested: (modifiers) => root._check(tile, modifiers)
            onActionRequested: (actionId) => {
                if (root.actions)
                    root.actions.run(actionId, null, [tile.uid]);
            }
        }

        // From its own file: a list makes no footer declared in a file that binds its components.
        footer: Qt.createComponent("MessageListFooter.qml")
        Binding {
            target: view.footerItem
            when: view.footerItem !== null
            property: "shown"
            value: !root.paged && !!root.mailbox && root.mailbox.hasMore
        }

        onContentYChanged: root._maybeLoadMore()

        T.ScrollBar.vertical: ScrollBar {}

        PullToRefresh {
            target: view
            onRefresh: root.mailbox.startRefresh()
        }
    }


    Column {
        objectName: "list-error"
        visible: root.failed
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 16

        Text {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.mailbox ? root.mailbox.error : ""
            font: Theme.bodyLarge
            color: Theme.onSurface
            wrapMode: Text.Wrap
        }
        OutlinedButton {
            objectName: "list-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Tentar de novo"
            onClicked: root.mailbox.startRefresh()
        }
    }

    CircularProgress {
        objectName: "list-loading"
        visible: !root.failed && root.rowCount === 0 && root.waiting
        anchors.centerIn: parent
        size: 40
    }

    Text {
        objectName: "list-empty"
        textFormat: Text.PlainText
        visible: !root.failed && root.rowCount === 0 && !root.waiting
        anchors.centerIn: parent
        text: root.mailbox && root.mailbox.searching ? "Nenhuma mensagem encontrada" : "Nenhuma mensagem"
        font: Theme.bodyLarge
        color: Theme.onSurfaceVariant
    }
}
