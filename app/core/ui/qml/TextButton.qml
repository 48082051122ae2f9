import QtQuick
import Kestrim.Ui

// A text button; see Button.
Button {
    kind: Button.Text
}
