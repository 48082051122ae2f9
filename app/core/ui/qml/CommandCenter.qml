import QtQuick
import Kestrim.Ui

// The window's command palette (Ctrl+K) and shortcuts sheet (F1), over whichever screen is in front;
// screens and buttons ask for them through `Commands` (showPalette, showShortcuts). The palette
// offers the commands of the screens on view only.
Item {
    id: center

    // Both are made on first use and kept: most runs never open them.
    function openPalette() {
        paletteLoader.active = true;
        const palette = paletteLoader.item as CommandPalette;
        if (palette && !palette.opened)
            palette.open();
    }
    function openShortcuts() {
        sheetLoader.active = true;
        const sheet = sheetLoader.item as ShortcutsSheet;
        if (sheet && !sheet.opened)
            sheet.open();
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

    Loader {
        id: paletteLoader
        active: false
        sourceComponent: CommandPalette {}
    }
    Loader {
        id: sheetLoader
        active: false
        sourceComponent: ShortcutsSheet {}
    }
}
