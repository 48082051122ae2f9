import QtQuick
import Kestrim.Ui
import Kestrim.Mail

// One row of the message list, made from a row of MessageListModel: the compact tile below 720
// wide, the wide row from 720 on. The row only reports what the user did; MessageList decides.
Rectangle {
    id: tile

    // What the row shows: the roles of a MessageListModel row.
    property int index: -1
    property var uid
    property string folder: ""
    property string key: ""
    property string subjectText: ""
    property string senderText: ""
    property var date
    property bool seen: true
    property bool flagged: false
    property bool selected: false
    property bool checked: false

    // The removing actions offered in the open folder (action maps from MailRules).
    property var removeActions: []
    // The keyboard map, for the key hints in tooltips; may be null.
    property var keys: null
    // The keyboard's current row while the list has focus.
    property bool current: false
    // A divider under the row (not under the last one).
    property bool divider: true

    readonly property bool wide: width >= 720
    readonly property bool hovered: wide && hover.hovered
    readonly property int weight: seen ? Font.Normal : Font.Bold

    // Tapped anywhere on the row; `modifiers` tells a Shift+click (range) from a plain one.
    signal tapped(int modifiers)
    // The check control was used (or the compact tile was long-pressed).
    signal checkRequested(int modifiers)
    // A row button asked for an action on this message alone.
    signal actionRequested(string actionId)

    objectName: key
    implicitHeight: (wide ? 44 : 72) + (divider ? 1 : 0)
    color: {
        if (checked) {
            const c = Theme.primaryContainer;
            return Qt.rgba(c.r, c.g, c.b, 0.6);
        }
        if (selected) {
            const c = Theme.secondaryContainer;
            return Qt.rgba(c.r, c.g, c.b, 0.5);
        }
        return Qt.rgba(0, 0, 0, 0);
    }
    Behavior on color {
        ColorAnimation { duration: 200 }
    }

    Accessible.role: Accessible.ListItem
    Accessible.name: (seen ? "" : "Não lida, ") + senderText + ", " + subjectText + ", " + Format.formatShortDate(date)
    Accessible.selected: checked
    // A screen reader's press opens the message, as a click does.
    Accessible.onPressAction: tile.tapped(0)

    function tooltip(label, actionId) {
        return tile.keys ? tile.keys.tooltip(label, actionId) : label;
    }

    HoverHandler {
        id: hover
        enabled: tile.wide
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onClicked: (mouse) => tile.tapped(mouse.modifiers)
        onPressAndHold: (mouse) => {
            if (!tile.wide)
                tile.checkRequested(mouse.modifiers);
            else
                mouse.accepted = false;
        }
    }

    Rectangle {
        visible: tile.current
        width: 3
        height: parent.height - (tile.divider ? 1 : 0)
        color: Theme.primary
    }

    // The row's form, made by file with the tile handed in, so it reads nothing of this file's scope.
    Loader {
        id: content
        width: parent.width
        height: parent.height - (tile.divider ? 1 : 0)
        // 1 wide, 0 compact, -1 none made yet.
        property int form: -1
        function make() {
            const wanted = tile.wide ? 1 : 0;
            if (wanted === form)
                return;
            form = wanted;
            setSource(wanted === 1 ? "WideMessageRow.qml" : "CompactMessageRow.qml", { owner: tile });
        }
        Component.onCompleted: make()
    }
    onWideChanged: content.make()

    Rectangle {
        visible: tile.divider
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.outlineVariant
    }
}
