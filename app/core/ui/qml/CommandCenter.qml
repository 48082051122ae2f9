import QtQuick
import Kestrim.Ui

// The window's command palette (Ctrl+K) and shortcuts sheet (F1), over whichever screen is in front;
// screens and buttons ask for them through `Commands` (showPalette, showShortcuts). The palette
// offers the commands of the screens on view only.
Item {
    id: center

    function openPalette() {
        if (!commandPalette.opened)
            commandPalette.open()
    }
    function openShortcuts() {
        if (!sheet.opened)
            sheet.open()
    }

    Shortcut {
        sequences: ["Ctrl+K"]
        enabled: center.visible
        onActivated: center.openPalette()
    }
    Shortcut {
        sequences: ["F1"]
        enabled: center.visible
        onActivated: center.openShortcuts()
    }
    Connections {
        target: Commands
        function onPaletteWanted() { center.openPalette() }
        function onShortcutsWanted() { center.openShortcuts() }
    }

    CommandPalette {
        id: commandPalette
    }
    ShortcutsSheet {
        id: sheet
    }
}
