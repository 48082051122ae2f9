pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui

// The command palette: one field and the window's commands that match what is typed (accents and
// case aside), the recent ones first. Up and Down choose, Enter runs, Escape closes; the keyboard
// goes back where it was.
Dialog {
    id: commandPalette

    objectName: "command-palette"
    // The title names the pop-up for screen readers; the field says the rest, so no header shows.
    title: "Comandos"
    header: null
    preferredWidth: 560
    topPadding: 16
    bodySpacing: 8

    // A second Enter while the palette closes runs nothing more.
    property bool _ran: false

    onAboutToShow: {
        _ran = false
        field.text = ""
        results.refresh()
        list.currentIndex = 0
    }
    // Only once open: the dialog notes where the keyboard was when it starts to show, to give it back.
    onOpened: field.input.forceActiveFocus()

    function runCurrent() {
        const row = list.currentIndex
        if (_ran || row < 0 || row >= results.count)
            return
        _ran = true
        commandPalette.close()
        results.trigger(row)
    }

    function move(step) {
        if (results.count > 0)
            list.currentIndex = Math.max(0, Math.min(results.count - 1, list.currentIndex + step))
    }

    CommandPaletteModel {
        id: results
        registry: Commands
        query: field.text
        onQueryChanged: list.currentIndex = 0
    }

    TextField {
        id: field
        objectName: "command-palette-field"
        width: parent.width
        leadingIcon: "search"
        placeholderText: "Buscar comando"
        Keys.onUpPressed: commandPalette.move(-1)
        Keys.onDownPressed: commandPalette.move(1)
    }
    // Enter in the field runs the chosen command.
    Connections {
        target: field.input
        function onAccepted() { commandPalette.runCurrent() }
    }

    ListView {
        id: list
        objectName: "command-palette-list"
        width: parent.width
        height: Math.min(contentHeight, 360)
        clip: true
        model: results
        currentIndex: 0
        highlightMoveDuration: 0
        keyNavigationEnabled: false
        Accessible.role: Accessible.List
        Accessible.name: "Comandos"

        delegate: Rectangle {
            id: row
            required property int index
            required property string text
            required property string group
            required property string shortcut
            required property string commandId

            objectName: "command-" + commandId
            width: ListView.view.width
            height: 44
            radius: 8
            color: ListView.isCurrentItem ? Theme.secondaryContainer : hover.hovered ? Theme.surfaceContainerHigh : "transparent"
            Accessible.role: Accessible.ListItem
            Accessible.name: row.shortcut !== "" ? row.text + ", " + row.shortcut : row.text
            Accessible.onPressAction: {
                list.currentIndex = row.index
                commandPalette.runCurrent()
            }

            HoverHandler { id: hover }
            TapHandler {
                onTapped: {
                    list.currentIndex = row.index
                    commandPalette.runCurrent()
                }
            }

            Text {
                textFormat: Text.PlainText
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.right: keys.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: row.text
                elide: Text.ElideRight
                font: Theme.bodyLarge
                color: row.ListView.isCurrentItem ? Theme.onSecondaryContainer : Theme.onSurface
            }
            Text {
                id: keys
                textFormat: Text.PlainText
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: row.shortcut !== "" ? row.shortcut : row.group
                font: Theme.labelMedium
                color: Theme.onSurfaceVariant
            }
        }
    }

    Label {
        objectName: "command-palette-empty"
        visible: results.count === 0
        width: parent.width
        text: "Nenhum comando"
        textStyle: Theme.bodyMedium
        color: Theme.onSurfaceVariant
        horizontalAlignment: Text.AlignHCenter
        topPadding: 12
        bottomPadding: 12
    }

    Item {
        width: 1
        height: 8
    }
}
