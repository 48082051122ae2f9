import QtQuick
import Kestrim.Ui

// A filter chip; see Chip.
Chip {
    kind: Chip.Filter
}
