import QtQuick
import Kestrim.Ui

// An image from bytes, fitted and centred, zoomed from 0.8 to 8 times by the wheel, a pinch or a
// double click, and panned by dragging once it is larger than the view.
Flickable {
    id: zoom

    property alias bytes: picture.bytes
    // Described to assistive technology.
    property string description: ""
    property real scale: 1
    readonly property real minimumScale: 0.8
    readonly property real maximumScale: 8
    readonly property string status: picture.status

    // The size at scale 1: the image fitted into the view, never enlarged past its own pixels.
    readonly property real fit: picture.sourceSize.width > 0 && picture.sourceSize.height > 0
                                ? Math.min(1, zoom.width / picture.sourceSize.width, zoom.height / picture.sourceSize.height) : 1
    readonly property real baseWidth: picture.sourceSize.width * zoom.fit
    readonly property real baseHeight: picture.sourceSize.height * zoom.fit

    function clampScale(s) {
        return Math.max(zoom.minimumScale, Math.min(zoom.maximumScale, s));
    }

    // Zooms to `target`, keeping the image point under a scene position where it is.
    function zoomAtScene(target, scenePosition) {
        const p = zoom.mapFromItem(null, scenePosition.x, scenePosition.y);
        zoom.zoomTo(target, p.x, p.y);
    }

    // Zooms to `target`, keeping the image point under (px, py) of the view where it is.
    function zoomTo(target, px, py) {
        const next = zoom.clampScale(target);
        if (next === zoom.scale)
            return;
        const imageX = (zoom.contentX + px - picture.x) / picture.width;
        const imageY = (zoom.contentY + py - picture.y) / picture.height;
        zoom.scale = next;
        zoom.contentX = Math.max(0, Math.min(zoom.contentWidth - zoom.width, picture.x + imageX * picture.width - px));
        zoom.contentY = Math.max(0, Math.min(zoom.contentHeight - zoom.height, picture.y + imageY * picture.height - py));
    }

    clip: true
    contentWidth: Math.max(zoom.width, zoom.baseWidth * zoom.scale)
    contentHeight: Math.max(zoom.height, zoom.baseHeight * zoom.scale)
    boundsBehavior: Flickable.StopAtBounds
    interactive: zoom.contentWidth > zoom.width || zoom.contentHeight > zoom.height
    Accessible.role: Accessible.Graphic
    Accessible.name: zoom.description

    BytesImage {
        id: picture
        objectName: "viewer-picture"
        width: zoom.baseWidth * zoom.scale
        height: zoom.baseHeight * zoom.scale
        x: (zoom.contentWidth - width) / 2
        y: (zoom.contentHeight - height) / 2
    }

    WheelHandler {
        target: null
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: (event) => {
            const steps = event.angleDelta.y / 120;
            zoom.zoomAtScene(zoom.scale * Math.pow(1.25, steps), point.scenePosition);
        }
    }

    PinchHandler {
        id: pinch
        target: null
        property real startScale: 1
        onActiveChanged: {
            if (active)
                pinch.startScale = zoom.scale;
        }
        onScaleChanged: {
            if (active)
                zoom.zoomAtScene(pinch.startScale * pinch.scale, pinch.centroid.scenePosition);
        }
    }

    // Over the whole content: a double click zooms in on its point, or back to the fit.
    MouseArea {
        width: zoom.contentWidth
        height: zoom.contentHeight
        acceptedButtons: Qt.LeftButton
        onDoubleClicked: (mouse) => {
            const target = zoom.scale > 1.01 ? 1 : 2.5;
            const scene = mapToItem(null, mouse.x, mouse.y);
            zoom.zoomAtScene(target, scene);
        }
    }
}
