import QtQuick
import Kestrim.Ui

// A 1-pixel line in the outline-variant colour; horizontal unless `vertical`.
Rectangle {
    property bool vertical: false

    implicitWidth: vertical ? 1 : 0
    implicitHeight: vertical ? 0 : 1
    color: Theme.outlineVariant
}
