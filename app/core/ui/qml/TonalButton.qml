import QtQuick
import Kestrim.Ui

// A tonal button; see Button.
Button {
    kind: Button.Tonal
}
