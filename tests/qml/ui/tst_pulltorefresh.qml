import QtQuick
import QtTest
import Kestrim.Ui

Item {
    id: root
    width: 300
    height: 300

    // Stands in for a Flickable: the overlay only reads these two.
    Component {
        id: fakeComponent
        Item {
            property real verticalOvershoot: 0
            property bool dragging: false
            width: 300
            height: 300
        }
    }
    Component {
        id: pullComponent
        PullToRefresh {
            property int refreshes: 0
            onRefresh: refreshes += 1
        }
    }
    Component {
        id: listComponent
        Item {
            property alias list: list
            property alias pull: pull
            anchors.fill: parent
            ListView {
                id: list
                anchors.fill: parent
                model: 30
                delegate: Rectangle { width: 300; height: 40 }
            }
            PullToRefresh {
                id: pull
                property int refreshes: 0
                target: list
                onRefresh: refreshes += 1
            }
        }
    }

    KitTestCase {
        name: "PullToRefresh"

        function pullOf(distance, pull, fake) {
            fake.dragging = true;
            for (let d = 0; d <= distance; d += 8)
                fake.verticalOvershoot = -d;
            fake.dragging = false;
            fake.verticalOvershoot = 0;
        }

        function test_releasePastThreshold_data() {
            return [
                { tag: "short", distance: 40, refreshes: 0 },
                { tag: "past", distance: 120, refreshes: 1 }
            ];
        }

        function test_releasePastThreshold(data) {
            const fake = createTemporaryObject(fakeComponent, root);
            const pull = createTemporaryObject(pullComponent, fake, { target: fake });
            const indicator = findChild(pull, "pullIndicator");
            verify(!indicator.visible);
            fake.dragging = true;
            fake.verticalOvershoot = -data.distance / 2;
            verify(indicator.visible, "the indicator follows the pull");
            compare(pull.refreshes, 0, "nothing before release");
            pullOf(data.distance, pull, fake);
            compare(pull.refreshes, data.refreshes);
            verify(!indicator.visible);
        }

        function test_armedOncePastThreshold() {
            // Once past the threshold the pull counts even if it eases back before release.
            const fake = createTemporaryObject(fakeComponent, root);
            const pull = createTemporaryObject(pullComponent, fake, { target: fake });
            fake.dragging = true;
            fake.verticalOvershoot = -100;
            fake.verticalOvershoot = -60;
            fake.dragging = false;
            compare(pull.refreshes, 1);
            // A new drag starts unarmed.
            fake.dragging = true;
            fake.verticalOvershoot = -10;
            fake.dragging = false;
            compare(pull.refreshes, 1);
        }

        function test_refreshingKeepsSpinnerAndBlocksAnother() {
            const fake = createTemporaryObject(fakeComponent, root);
            const pull = createTemporaryObject(pullComponent, fake, { target: fake, refreshing: true });
            const indicator = findChild(pull, "pullIndicator");
            verify(indicator.visible);
            verify(indicator.y >= 0, "resting inside the list");
            pullOf(120, pull, fake);
            compare(pull.refreshes, 0);
            pull.refreshing = false;
            verify(!indicator.visible);
        }

        function test_realListDrag() {
            const holder = createTemporaryObject(listComponent, root);
            const list = holder.list;
            mousePress(list, 150, 20);
            for (let y = 30; y <= 260; y += 10)
                mouseMove(list, 150, y, 10);
            tryVerify(() => list.verticalOvershoot < -holder.pull.threshold, 2000);
            verify(findChild(holder.pull, "pullIndicator").visible);
            mouseRelease(list, 150, 260);
            compare(holder.pull.refreshes, 1);
        }
    }
}
