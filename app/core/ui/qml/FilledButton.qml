import QtQuick
import Kestrim.Ui

// A filled button; see Button.
Button {
    kind: Button.Filled
}
