import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A pop-up menu on the surface container, corner radius 4, 8 of padding above and below. Holds
// MenuItem, MenuHeader (rows that cannot be chosen) and MenuDivider.
T.Menu {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            Math.min(maximumWidth, contentWidth + leftPadding + rightPadding))
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    property real maximumWidth: 320

    margins: 8
    topPadding: 8
    bottomPadding: 8
    font: Theme.bodyLarge
    delegate: MenuItem {}

    contentItem: ListView {
        // The widest entry decides the menu's width (within maximumWidth).
        implicitWidth: {
            let widest = 0;
            for (let i = 0; i < control.count; ++i) {
                const item = control.itemAt(i);
                if (item)
                    widest = Math.max(widest, item.implicitWidth);
            }
            return widest;
        }
        implicitHeight: contentHeight
        model: control.contentModel
        interactive: Window.window ? contentHeight + control.topPadding + control.bottomPadding > Window.window.height : false
        clip: true
        currentIndex: control.currentIndex

        T.ScrollBar.vertical: ScrollBar {}
    }

    background: Item {
        implicitWidth: 112
        implicitHeight: 16

        Elevation {
            anchors.fill: parent
            level: 2
            radius: 4
        }
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: control.Theme.surfaceContainer
        }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 80 }
    }
}
