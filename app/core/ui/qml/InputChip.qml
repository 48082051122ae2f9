import QtQuick
import Kestrim.Ui

// A input chip; see Chip.
Chip {
    kind: Chip.Input
}
