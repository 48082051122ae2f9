import QtQuick
import QtQuick.Layouts
import Kestrim.Ui

// Every component of the kit, in light and dark, with the brand seed and a blue one.
// `only` (0-3) shows a single panel; scripts/shot renders this page.
Rectangle {
    id: gallery

    property int only: -1
    readonly property var panels: [
        { seed: "#E0A526", dark: false },
        { seed: "#E0A526", dark: true },
        { seed: "#2563EB", dark: false },
        { seed: "#2563EB", dark: true }
    ]

    implicitWidth: grid.implicitWidth
    implicitHeight: grid.implicitHeight
    color: "#7f7f7f"

    Grid {
        id: grid
        columns: gallery.only >= 0 ? 1 : 2
        spacing: 0

        Repeater {
            model: gallery.only >= 0 ? [gallery.panels[gallery.only]] : gallery.panels
            delegate: GalleryPanel {
                required property var modelData
                seed: modelData.seed
                dark: modelData.dark
            }
        }
    }
}
