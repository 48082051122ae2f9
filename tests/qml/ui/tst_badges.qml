import QtQuick
import QtTest
import Kestrim.Ui

Item {
    id: root
    width: 200
    height: 100

    Component {
        id: countBadge
        CountBadge {}
    }

    KitTestCase {
        name: "CountBadge"

        function test_countText_data() {
            return [
                { tag: "one", count: 1, text: "1", visible: true },
                { tag: "999", count: 999, text: "999", visible: true },
                { tag: "1000", count: 1000, text: "999+", visible: true },
                { tag: "many", count: 123456, text: "999+", visible: true },
                { tag: "zero", count: 0, text: "0", visible: false }
            ];
        }

        function test_countText(data) {
            const badge = createTemporaryObject(countBadge, root, { count: data.count });
            compare(badge.text, data.text);
            compare(badge.visible, data.visible);
        }

        function test_textColourFollowsFill_data() {
            return [
                { tag: "black", fill: "#000000", text: "#ffffff" },
                { tag: "white", fill: "#ffffff", text: "#000000" },
                { tag: "yellow", fill: "#facc15", text: "#000000" },
                { tag: "navy", fill: "#1e3a8a", text: "#ffffff" },
                { tag: "red", fill: "#dc2626", text: "#ffffff" },
                { tag: "light green", fill: "#4ade80", text: "#000000" }
            ];
        }

        function test_textColourFollowsFill(data) {
            const badge = createTemporaryObject(countBadge, root, { count: 5, fill: data.fill });
            compare(badge.color, data.fill);
            compare(badge.textColor, data.text);
        }

        function test_givenTextColourWins() {
            const badge = createTemporaryObject(countBadge, root, { count: 5, fill: "#000000", textColor: "#ff0000" });
            compare(badge.textColor, "#ff0000");
        }

        function test_shape() {
            const badge = createTemporaryObject(countBadge, root, { count: 7 });
            compare(badge.radius, 10);
            compare(badge.font.pixelSize, 11);
            verify(badge.width > badge.height * 0.9, "a single digit still makes a pill, not a sliver");
            const one = badge.width;
            badge.count = 1000;
            verify(badge.width > one, "the pill widens with the text");
        }
    }
}
