import QtQuick
import Kestrim.Ui

// A elevated button; see Button.
Button {
    kind: Button.Elevated
}
