import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A divider line between groups of a Menu (16 high).
T.MenuSeparator {
    implicitWidth: 112
    implicitHeight: 16
    topPadding: 7
    bottomPadding: 8

    contentItem: Rectangle {
        implicitHeight: 1
        color: Theme.outlineVariant
    }
}
