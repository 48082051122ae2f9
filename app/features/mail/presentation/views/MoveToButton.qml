pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import Kestrim.Mail

// The move-to button: a menu of the folders messages can be moved to, headed by "Mover para:".
// `chosen(folder)` gives the chosen folder map.
IconButton {
    id: button

    property var mailbox: null
    // The folders offered, taken when the menu opens.
    property var targets: []

    signal chosen(var folder)

    objectName: "action-move"
    icon.name: "outlined/drive_file_move"
    tooltip: "Mover para"
    Accessible.name: "Mover para"
    Accessible.role: Accessible.ButtonMenu
    onClicked: {
        button.targets = button.mailbox ? MailRules.moveTargets(button.mailbox.folders, button.mailbox.current) : [];
        menu.open();
    }

    Menu {
        id: menu
        objectName: "move-menu"
        y: button.height

        MenuItem {
            objectName: "move-header"
            text: "Mover para:"
            enabled: false
        }

        Instantiator {
            model: button.targets
            delegate: MenuItem {
                required property var modelData
                objectName: "move-" + modelData.name
                text: modelData.label
                onTriggered: button.chosen(modelData)
            }
            onObjectAdded: (index, object) => menu.insertItem(index + 1, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
