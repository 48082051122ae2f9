import QtQuick
import QtTest
import Kestrim.Ui

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: entryComponent
        NavigationEntry {
            property int clicks: 0
            width: 256
            icon.name: "outlined/inbox"
            label: "Entrada"
            onClicked: clicks += 1
        }
    }

    KitTestCase {
        name: "NavigationEntry"

        function test_wideShowsLabelAndCount() {
            const entry = createTemporaryObject(entryComponent, root);
            compare(entry.height, 56);
            const label = findChild(entry, "label");
            const count = findChild(entry, "countText");
            verify(label.visible);
            verify(!count.visible, "no number for 0");
            compare(label.font.weight, Font.Normal);

            entry.count = 5;
            verify(count.visible);
            compare(count.text, "5");
            compare(label.font.weight, Font.Bold);
            verify(!findChild(entry, "railDot").visible, "the dot belongs to the rail");
        }

        function test_railShowsIconWithTooltip() {
            const entry = createTemporaryObject(entryComponent, root, { rail: true, count: 5, dot: true });
            verify(!findChild(entry, "label").visible);
            verify(!findChild(entry, "countText").visible);
            verify(findChild(entry, "railDot").visible);
            compare(entry.tooltip, "Entrada (5)");
            compare(entry.Accessible.name, "Entrada (5)");
            entry.count = 0;
            compare(entry.tooltip, "Entrada");
        }

        function test_badgeReplacesCount_data() {
            return [
                { tag: "wide", rail: false, name: "wideBadge" },
                { tag: "rail", rail: true, name: "railBadge" }
            ];
        }

        function test_badgeReplacesCount(data) {
            const entry = createTemporaryObject(entryComponent, root, { rail: data.rail, count: 3, dot: true, badge: 1000 });
            const badge = findChild(entry, data.name);
            verify(badge.visible);
            compare(badge.text, "999+");
            verify(!findChild(entry, "countText").visible);
            verify(!findChild(entry, "railDot").visible);
            entry.badge = 0;
            verify(!badge.visible);
        }

        function test_selectionFillsAndAnimates() {
            const entry = createTemporaryObject(entryComponent, root);
            const fill = entry.background;
            compare(fill.radius, entry.height / 2, "stadium");
            compare(fill.color.a, 0);
            entry.selected = true;
            verify(fill.color !== entry.Theme.secondaryContainer, "the change is animated, not instant");
            tryCompare(fill, "color", entry.Theme.secondaryContainer, 1000);
            verify(entry.Accessible.checked);
        }

        function test_activatedByPointerAndKeyboard() {
            const entry = createTemporaryObject(entryComponent, root);
            mouseClick(entry);
            compare(entry.clicks, 1);
            entry.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_Return);
            compare(entry.clicks, 3);
        }
    }
}
