import QtQuick
import QtTest
import Kestrim.Ui
import QtQuick.Templates as T

Item {
    id: root
    width: 400
    height: 300

    // A pop-up showing the progress arc, opened again and again (as a dialog with a busy button is).
    T.Popup {
        id: popup
        width: 200
        height: 200
        enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 } }
        exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 80 } }
        contentItem: Item {
            CircularProgress {}
            CircularProgress { x: 60; visible: false }
        }
    }

    KitTestCase {
        name: "CircularProgress"

        function test_survivesAPopUpOpenedAgain() {
            for (let i = 0; i < 10; ++i) {
                popup.open();
                tryVerify(() => popup.opened);
                popup.close();
                tryVerify(() => !popup.visible);
            }
            verify(!popup.visible);
        }
    }
}
