import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A linear progress bar: `value` between `from` and `to`, or two sliding bars while `indeterminate`.
T.ProgressBar {
    id: control
    Accessible.name: indeterminate ? "Carregando" : ""

    property real strokeWidth: 4
    property color color: Theme.primary
    property color trackColor: Theme.surfaceContainerHighest

    // Written by the animation below only: an initial value too would be a second binding.
    property real _phase

    implicitWidth: 240
    implicitHeight: strokeWidth

    contentItem: Item {
        clip: true

        Rectangle {
            visible: !control.indeterminate
            width: control.visualPosition * parent.width
            height: parent.height
            radius: height / 2
            color: control.color
        }
        Rectangle {
            visible: control.indeterminate
            x: (control._phase * 1.6 - 0.4) * parent.width
            width: parent.width * 0.4
            height: parent.height
            radius: height / 2
            color: control.color
        }
        Rectangle {
            visible: control.indeterminate
            x: ((control._phase + 0.45) % 1 * 1.8 - 0.6) * parent.width
            width: parent.width * 0.25
            height: parent.height
            radius: height / 2
            color: control.color
        }
    }

    background: Rectangle {
        implicitWidth: 240
        implicitHeight: control.strokeWidth
        radius: height / 2
        color: control.trackColor
    }

    NumberAnimation on _phase {
        running: control.indeterminate && control.visible
        from: 0
        to: 1
        duration: 1800
        loops: Animation.Infinite
    }
}
