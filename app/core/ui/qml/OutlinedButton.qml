import QtQuick
import Kestrim.Ui

// A outlined button; see Button.
Button {
    kind: Button.Outlined
}
