import QtQuick
import Kestrim.Ui

// One thing the window can do, offered in the command palette (Ctrl+K) and, with a key, in the
// shortcuts sheet (? or F1). It belongs to `Commands` while it exists, so a screen's commands come
// and go with the screen. `shortcut` is the key as shown ("Ctrl+N", "E"); the screen still answers
// the key itself.
QtObject {
    id: command

    property string commandId: ""
    property string text: ""
    property string group: ""
    property string shortcut: ""
    property bool enabled: true

    signal triggered()

    Component.onCompleted: Commands.add(command)
    Component.onDestruction: Commands.remove(command)
}
