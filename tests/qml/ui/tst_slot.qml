pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Kestrim.Ui

// The kit's Slot makes the bound components of this file, which a Loader refuses, and places
// them as a Loader does.
Item {
    id: root
    width: 400
    height: 300

    property string word: "primeiro"
    property int loads: 0

    Slot {
        id: filled
        width: 200
        height: 100
        active: false
        sourceComponent: Rectangle {
            objectName: "filled-item"
            implicitWidth: 30
            implicitHeight: 20
            property string text: root.word
            property Item parentAtStart: null
            Component.onCompleted: parentAtStart = parent
        }
        onLoaded: root.loads += 1
    }

    Slot {
        id: unsized
        y: 120
        sourceComponent: Rectangle {
            objectName: "unsized-item"
            implicitWidth: 30
            implicitHeight: 20
        }
    }

    Slot {
        id: ownSize
        y: 160
        fill: false
        height: 40
        width: implicitWidth
        sourceComponent: Rectangle {
            objectName: "own-size-item"
            width: root.word === "largo" ? 256 : 72
            height: ownSize.height
        }
    }

    Component {
        id: focusable
        TextInput {
            objectName: "focus-item"
            focus: true
        }
    }

    Slot {
        id: focusSlot
        y: 220
        width: 100
        height: 30
        active: false
        sourceComponent: focusable
    }

    KitTestCase {
        name: "Slot"

        function init() {
            root.word = "primeiro";
            root.loads = 0;
            filled.active = false;
        }

        function test_makesAndDropsItsItem() {
            compare(filled.item, null, "nothing while inactive");
            filled.active = true;
            verify(filled.item !== null);
            compare(root.loads, 1);
            compare(filled.item.parent, filled);
            compare(filled.item.objectName, "filled-item");
            compare((filled.item as Rectangle).width, 200, "the item fills a slot with a size");
            compare((filled.item as Rectangle).height, 100);
            compare(filled.item.parentAtStart, filled, "made inside the slot, where its attached values are found");
            compare(filled.item.text, "primeiro", "reads this file's ids");
            root.word = "segundo";
            compare(filled.item.text, "segundo", "and follows them");

            const first = filled.item;
            filled.active = false;
            compare(filled.item, null);
            verify(!first.visible, "a dropped item is hidden at once");
            compare(first.parent, null, "and taken out of the slot");
            filled.active = true;
            verify(filled.item !== null && filled.item !== first, "made anew");
            compare(root.loads, 2);
        }

        function test_sizes() {
            compare(unsized.width, 30, "an unsized slot takes the item's implicit size");
            compare(unsized.height, 20);
            compare(unsized.item.width, 30);
            compare(ownSize.width, 72, "without fill the item keeps its own size");
            root.word = "largo";
            compare(ownSize.item.width, 256);
            compare(ownSize.width, 256, "and the slot follows it");
            compare(ownSize.item.height, 40);
        }

        function test_isAFocusScope() {
            focusSlot.active = true;
            focusSlot.forceActiveFocus();
            verify(focusSlot.item.activeFocus, "the item that asks for focus gets it through the slot");
            focusSlot.active = false;
        }
    }
}
