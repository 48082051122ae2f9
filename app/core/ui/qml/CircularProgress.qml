pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import QtQuick.Shapes

// A circular progress indicator: an arc showing `value` (0..1), or a turning arc that grows and
// shrinks while `indeterminate`.
Item {
    id: root

    property real value: 0
    property bool indeterminate: true
    property real size: 48
    property real strokeWidth: 4
    property color color: Theme.primary
    property color trackColor: "transparent"

    // Written by the animation below only: the arc reads it while indeterminate and shown, which
    // is when the animation runs, and its start sets it to 20 at once.
    property real _sweep

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.ProgressBar
    Accessible.name: indeterminate ? "Carregando" : Math.round(value * 100) + "%"

    // The arc exists only while shown: a shape that leaves the window (a pop-up closing) and comes
    // back crashes the software renderer, so each showing gets a fresh one. A Repeater rather than
    // a Loader: Qt 6.4's Loader cannot create a component bound to this file.
    Repeater {
        model: root.visible ? 1 : 0

        Shape {
            objectName: "arc"
            anchors.fill: parent
            // Multisampling smooths the arc on the hardware renderers; the software one draws it smooth by itself.
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.samples: 4
            layer.smooth: true

            ShapePath {
                strokeColor: root.trackColor
                strokeWidth: root.strokeWidth
                fillColor: "transparent"
                PathAngleArc {
                    centerX: root.width / 2
                    centerY: root.height / 2
                    radiusX: (Math.min(root.width, root.height) - root.strokeWidth) / 2
                    radiusY: radiusX
                    startAngle: -90
                    sweepAngle: 360
                }
            }
            ShapePath {
                strokeColor: root.color
                strokeWidth: root.strokeWidth
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathAngleArc {
                    centerX: root.width / 2
                    centerY: root.height / 2
                    radiusX: (Math.min(root.width, root.height) - root.strokeWidth) / 2
                    radiusY: radiusX
                    startAngle: -90
                    sweepAngle: root.indeterminate ? root._sweep : 360 * Math.max(0, Math.min(1, root.value))
                }
            }

            RotationAnimator on rotation {
                running: root.indeterminate && root.visible
                from: 0
                to: 360
                duration: 1400
                loops: Animation.Infinite
            }
        }
    }

    SequentialAnimation on _sweep {
        running: root.indeterminate && root.visible
        loops: Animation.Infinite
        NumberAnimation { from: 20; to: 270; duration: 700; easing.type: Easing.InOutCubic }
        NumberAnimation { from: 270; to: 20; duration: 700; easing.type: Easing.InOutCubic }
    }
}
