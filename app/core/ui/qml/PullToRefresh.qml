import QtQuick
import Kestrim.Ui

// Pull-to-refresh over a ListView or Flickable (`target`): dragging the content down past its top
// shows a circular indicator that fills as the pull grows; letting go past `threshold` emits
// `refresh()`. While `refreshing` the indicator stays and turns. Place it over the target (it
// fills its parent and takes no input). A mouse wheel cannot pull, so screens also offer a
// refresh button.
Item {
    id: root

    property var target: null
    property bool refreshing: false
    property real threshold: 72
    property color color: Theme.primary

    readonly property real pull: target && target.verticalOvershoot < 0 ? -target.verticalOvershoot : 0
    readonly property real progress: Math.min(1, pull / threshold)
    property bool _armed: false

    signal refresh()

    anchors.fill: parent
    enabled: false
    clip: true
    Accessible.ignored: true

    Connections {
        target: root.target
        function onVerticalOvershootChanged() {
            if (root.target.dragging && root.pull >= root.threshold)
                root._armed = true;
        }
        function onDraggingChanged() {
            if (root.target.dragging) {
                root._armed = false;
            } else if (root._armed) {
                root._armed = false;
                if (!root.refreshing)
                    root.refresh();
            }
        }
    }

    Item {
        id: indicator
        objectName: "pullIndicator"
        readonly property bool shown: root.refreshing || root.pull > 0
        width: 40
        height: 40
        x: (root.width - width) / 2
        // From just above the top to 24 below it as the pull reaches the threshold; it rests
        // there while refreshing.
        readonly property real pullY: -height + root.progress * (height + 24)
        y: root.refreshing ? Math.max(24, pullY) : pullY
        visible: shown
        opacity: root.refreshing ? 1 : Math.min(1, root.progress * 1.5)

        Elevation {
            anchors.fill: parent
            level: 2
            radius: width / 2
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.surfaceContainerHigh
        }
        CircularProgress {
            anchors.centerIn: parent
            size: 24
            strokeWidth: 2.5
            color: root.color
            indeterminate: root.refreshing
            value: root.progress
            rotation: root.refreshing ? 0 : 270 * root.progress
        }
    }
}
