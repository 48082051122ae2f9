import QtQuick
import QtTest
import Kestrim.Ui

Item {
    id: root
    width: 400
    height: 200

    Component {
        id: swatchComponent
        ColorSwatch {
            property int clicks: 0
            color: "#2563EB"
            tooltip: "#2563EB"
            onClicked: clicks += 1
        }
    }
    Component {
        id: chipComponent
        SelectableChip {
            property int clicks: 0
            text: "Promoções"
            selectedFill: "#ddf5e4"
            selectedOutline: "#16A34A"
            onClicked: clicks += 1
        }
    }

    KitTestCase {
        name: "Pickers"

        function test_swatchMarksSelection() {
            const swatch = createTemporaryObject(swatchComponent, root, { "icon.name": "auto_awesome" });
            compare(swatch.width, 32);
            const check = findChild(swatch, "check");
            const icon = findChild(swatch, "icon");
            verify(!check.visible);
            verify(icon.visible);
            swatch.selected = true;
            verify(check.visible);
            compare(check.size, 18);
            compare(check.color, "#ffffff");
            verify(!icon.visible, "the check replaces the icon");
            compare(swatch.Accessible.name, "#2563EB");
            verify(swatch.Accessible.checked);
        }

        function test_swatchActivation() {
            const swatch = createTemporaryObject(swatchComponent, root);
            mouseClick(swatch);
            compare(swatch.clicks, 1);
            swatch.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_Return);
            compare(swatch.clicks, 3);
            verify(!swatch.selected, "the owner decides what is selected");
        }

        function test_chipColours() {
            const chip = createTemporaryObject(chipComponent, root);
            const box = chip.background;
            compare(box.color.a, 0);
            compare(box.border.color, chip.Theme.outlineVariant);
            chip.outlineColor = "#ff0000";
            compare(box.border.color, "#ff0000");
            chip.selected = true;
            compare(box.color, "#ddf5e4");
            compare(box.border.color, "#16a34a");
            verify(chip.Accessible.checked);
        }

        function test_chipActivation() {
            const chip = createTemporaryObject(chipComponent, root);
            mouseClick(chip);
            chip.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Space);
            compare(chip.clicks, 2);
            verify(!chip.selected);
            compare(chip.Accessible.name, "Promoções");
        }
    }
}
