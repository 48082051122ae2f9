pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui

// Read-only text that can be selected with the mouse and the keyboard (Ctrl+A, Ctrl+C), with the
// "Copiar" / "Selecionar tudo" menu on a right click.
TextEdit {
    id: control

    readOnly: true
    selectByMouse: true
    selectByKeyboard: true
    persistentSelection: false
    activeFocusOnPress: true
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    color: Theme.onSurface
    selectionColor: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.3)
    selectedTextColor: color
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    // Made on the first right click: most texts never need it.
    property var _menu: null

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => {
            control.forceActiveFocus(Qt.MouseFocusReason);
            if (!control._menu)
                control._menu = menuComponent.createObject(control);
            control._menu.popup(control, eventPoint.position.x, eventPoint.position.y);
        }
    }

    Component {
        id: menuComponent

        Menu {
            MenuItem {
                text: "Copiar"
                enabled: control.selectedText !== ""
                onTriggered: control.copy()
            }
            MenuItem {
                text: "Selecionar tudo"
                onTriggered: control.selectAll()
            }
        }
    }
}
