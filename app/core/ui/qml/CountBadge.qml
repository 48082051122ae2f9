import QtQuick
import Kestrim.Ui

// A count in a pill of any `fill`, with black or white text chosen by how light the fill is
// (unless `textColor` is given). Radius 10, padding 6 by 1, text size 11.
Badge {
    id: root

    property color fill: Theme.primary
    // Relative luminance of the fill; light fills get black text.
    readonly property bool fillIsLight: {
        const lin = (c) => c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
        const l = 0.2126 * lin(fill.r) + 0.7152 * lin(fill.g) + 0.0722 * lin(fill.b);
        return (l + 0.05) * (l + 0.05) > 0.15;
    }

    color: fill
    textColor: fillIsLight ? "black" : "white"
    radius: 10
    horizontalPadding: 6
    verticalPadding: 1
    minimumSize: 0
    font: Qt.font({ family: Theme.labelSmall.family, pixelSize: 11, weight: Theme.labelSmall.weight })
}
