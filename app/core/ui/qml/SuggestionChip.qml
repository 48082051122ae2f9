import QtQuick
import Kestrim.Ui

// A suggestion chip; see Chip.
Chip {
    kind: Chip.Suggestion
}
