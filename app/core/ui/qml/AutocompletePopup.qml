pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// Address suggestions under a text field: a raised panel (radius 8) at most 360 wide and 240
// high, one compact row per entry with a round initial badge, the name (or the address) and the
// address under a name. `model` is an array of { name, email } or a ListModel with those roles.
// Shown while `active` and there is at least one entry; it never takes the keyboard focus.
// Choosing a row emits `picked(index, entry)`.
T.Popup {
    id: popup

    property Item target: parent
    property var model: []
    property bool active: true
    property int highlightedIndex: -1
    property string nameRole: "name"
    property string emailRole: "email"

    readonly property int count: !model ? 0 : Array.isArray(model) ? model.length : (model.count !== undefined ? model.count : 0)

    signal picked(int index, var entry)

    function entryAt(index) {
        if (index < 0 || index >= count)
            return null;
        return Array.isArray(model) ? model[index] : model.get(index);
    }
    function moveHighlight(delta) {
        if (count === 0)
            return;
        highlightedIndex = Math.max(0, Math.min(count - 1, highlightedIndex + delta));
        list.positionViewAtIndex(highlightedIndex, ListView.Contain);
    }
    function pickHighlighted() {
        if (highlightedIndex >= 0 && highlightedIndex < count)
            picked(highlightedIndex, entryAt(highlightedIndex));
    }

    parent: target
    x: 0
    y: target ? target.height + 2 : 0
    width: Math.min(360, Math.max(240, target ? target.width : 360))
    height: Math.min(240, list.contentHeight + topPadding + bottomPadding)
    padding: 0
    topPadding: 8
    bottomPadding: 8
    focus: false
    modal: false
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
    visible: active && count > 0
    onCountChanged: highlightedIndex = -1

    contentItem: ListView {
        id: list
        clip: true
        model: popup.model
        boundsBehavior: Flickable.StopAtBounds
        currentIndex: popup.highlightedIndex

        T.ScrollBar.vertical: ScrollBar {}

        delegate: T.ItemDelegate {
            id: row

            required property int index
            readonly property var entry: popup.entryAt(index)
            readonly property string name: entry && entry[popup.nameRole] ? String(entry[popup.nameRole]) : ""
            readonly property string email: entry && entry[popup.emailRole] ? String(entry[popup.emailRole]) : ""

            width: ListView.view.width
            implicitHeight: name !== "" ? 52 : 40
            hoverEnabled: true
            focusPolicy: Qt.NoFocus
            leftPadding: 12
            rightPadding: 12
            onClicked: popup.picked(index, entry)

            contentItem: Row {
                spacing: 12

                Avatar {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 28
                    text: row.name !== "" ? row.name : row.email
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 40

                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        text: row.name !== "" ? row.name : row.email
                        font: Theme.bodyMedium
                        color: Theme.onSurface
                        elide: Text.ElideRight
                    }
                    Text {
                        textFormat: Text.PlainText
                        visible: row.name !== ""
                        width: parent.width
                        text: row.email
                        font: Theme.bodySmall
                        color: Theme.onSurfaceVariant
                        elide: Text.ElideRight
                    }
                }
            }

            background: StateLayer {
                hovered: row.hovered || popup.highlightedIndex === row.index
                pressed: row.down
            }
        }
    }

    background: Item {
        Elevation {
            anchors.fill: parent
            level: 3
            radius: 8
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: popup.Theme.surfaceContainer
        }
    }
}
