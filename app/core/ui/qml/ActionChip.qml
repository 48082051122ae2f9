import QtQuick
import Kestrim.Ui

// An action (assist) chip; see Chip.
Chip {
    kind: Chip.Assist
}
