import QtQuick
import Kestrim.Ui

// The translucent overlay that shows hover, focus and press on a control, in its content colour.
Rectangle {
    property bool hovered: false
    property bool pressed: false
    property bool focused: false
    property color baseColor: Theme.onSurface

    color: baseColor
    opacity: !enabled ? 0 : pressed ? 0.10 : focused ? 0.10 : hovered ? 0.08 : 0

    Behavior on opacity {
        NumberAnimation { duration: 90 }
    }
}
