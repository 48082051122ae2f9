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
            CircularProgress { id: shownProgress }
            CircularProgress { id: hiddenProgress; x: 60; visible: false }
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

        // Each showing makes a fresh arc and hiding drops it.
        function test_arcExistsOnlyWhileShown() {
            popup.open();
            tryVerify(() => popup.opened);
            verify(findChild(shownProgress, "arc") !== null);
            compare(findChild(hiddenProgress, "arc"), null);
            hiddenProgress.visible = true;
            verify(findChild(hiddenProgress, "arc") !== null);
            hiddenProgress.visible = false;
            tryVerify(() => findChild(hiddenProgress, "arc") === null);
            popup.close();
            tryVerify(() => !popup.visible);
            tryVerify(() => findChild(shownProgress, "arc") === null);
        }
    }
}
