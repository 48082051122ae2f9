import QtQuick
import QtTest
import Kestrim.Ui

// Parts every screen carries but few runs show are made when first wanted, and then work as before.
Item {
    id: root
    width: 800
    height: 600

    Item {
        id: anchor
        width: 40
        height: 40
        property bool hovered: false

        LazyToolTip {
            id: tip
            tipName: "lazy-tip"
            text: "Arquivar"
            shown: anchor.hovered
            delay: 0
        }
    }

    Component {
        id: centerComponent
        CommandCenter {}
    }

    Component {
        id: buttonComponent
        Button {
            text: "Enviar"
        }
    }

    KitTestCase {
        name: "MadeOnDemand"

        function cleanup() {
            anchor.hovered = false;
            tip.text = "Arquivar";
        }

        function test_tooltipOnlyWhileShown() {
            verify(!findChild(root, "lazy-tip"), "nothing is made before the first hover");
            anchor.hovered = true;
            tryVerify(() => findChild(root, "lazy-tip") && findChild(root, "lazy-tip").opened);
            const shownTip = findChild(root, "lazy-tip");
            compare(shownTip.parent, anchor, "placed on the control, as a tooltip written in place");
            tip.text = "Excluir";
            compare(shownTip.text, "Excluir", "the text follows while shown");
            anchor.hovered = false;
            tryVerify(() => !findChild(root, "lazy-tip"));
            tip.text = "";
            anchor.hovered = true;
            verify(!findChild(root, "lazy-tip"), "an empty text shows nothing");
        }

        function test_buttonPartsOnlyWhileShown_data() {
            return [
                { tag: "busy, indicator alone", busyText: "", part: "busy-indicator" },
                { tag: "busy, indicator beside its text", busyText: "Enviando", part: "busy-indicator" },
                { tag: "shadow of an elevated button", busyText: "", part: "button-shadow" }
            ];
        }

        function test_buttonPartsOnlyWhileShown(data) {
            const button = createTemporaryObject(buttonComponent, root, { kind: Button.Text, busyText: data.busyText });
            verify(!findChild(button, "busy-indicator") && !findChild(button, "button-shadow"), "a plain button makes neither");
            if (data.part === "busy-indicator")
                button.busy = true;
            else
                button.kind = Button.Elevated;
            tryVerify(() => findChild(button, data.part) !== null && findChild(button, data.part).visible);
            verify(findChild(button, data.part).width > 0);
            if (data.part === "busy-indicator")
                button.busy = false;
            else
                button.enabled = false;
            tryVerify(() => findChild(button, data.part) === null, 1000, "gone once it no longer shows");
        }

        function test_paletteMadeWhenAsked() {
            const center = createTemporaryObject(centerComponent, root);
            verify(!findChild(center, "command-palette-field"));
            Commands.showPalette();
            tryVerify(() => findChild(center, "command-palette-field") !== null);
            const field = findChild(center, "command-palette-field");
            tryVerify(() => field.input.activeFocus, 1000, "the palette opens with the keyboard in its field");
            keyClick(Qt.Key_Escape);
            tryVerify(() => !field.visible);
            Commands.showPalette();
            tryVerify(() => field.visible, 1000, "the same palette opens again");
        }
    }
}
