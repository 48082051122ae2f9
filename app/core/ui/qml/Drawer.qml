pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A modal navigation drawer on the low surface container, its open side's corners rounded (16).
T.Drawer {
    id: control

    parent: T.Overlay.overlay
    width: Math.min(360, parent ? parent.width * 0.85 : 360)
    height: parent ? parent.height : 0
    topPadding: 12
    bottomPadding: 12
    leftPadding: 12
    rightPadding: 12
    font: Theme.bodyMedium

    background: Item {
        Elevation {
            anchors.fill: parent
            visible: control.modal
            level: 1
            radius: 16
        }
        PartRoundedRect {
            anchors.fill: parent
            radius: 16
            roundLeft: control.edge !== Qt.LeftEdge
            roundRight: control.edge !== Qt.RightEdge
            roundTop: control.edge !== Qt.TopEdge
            roundBottom: control.edge !== Qt.BottomEdge
            color: control.Theme.surfaceContainerLow
        }
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(control.Theme.scrim.r, control.Theme.scrim.g, control.Theme.scrim.b, 0.32)
    }

    enter: Transition {
        SmoothedAnimation { velocity: 5 }
    }
    exit: Transition {
        SmoothedAnimation { velocity: 5 }
    }
}
