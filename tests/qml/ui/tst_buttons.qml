import QtQuick
import QtTest
import Kestrim.Ui

Item {
    id: root
    width: 400
    height: 200

    Component {
        id: buttonComponent
        Button {
            property int clicks: 0
            text: "Enviar"
            onClicked: clicks += 1
        }
    }

    Component {
        id: iconButtonComponent
        IconButton {
            x: 100
            y: 60
            icon.name: "refresh"
            tooltip: "Atualizar"
        }
    }

    KitTestCase {
        name: "Buttons"

        // The tooltip is made on the first hover, shows its text under the button, and hides on press.
        function test_iconButtonTooltip() {
            const button = createTemporaryObject(iconButtonComponent, root);
            verify(button);
            const tips = () => {
                const found = [];
                for (let i = 0; i < button.children.length; ++i) {
                    const child = button.children[i];
                    if (child instanceof Loader && child.item)
                        found.push(child.item);
                }
                return found;
            };
            compare(tips().length, 0, "no tooltip before any hover");
            mouseMove(button, button.width / 2, button.height / 2);
            tryVerify(() => tips().length === 1 && tips()[0].opened, 3000);
            const tip = tips()[0];
            compare(tip.text, "Atualizar");
            verify(tip.y >= button.height, "under the button");
            mousePress(button);
            tryVerify(() => !tip.visible);
            mouseRelease(button);
        }

        function test_busyIgnoresClicks_data() {
            return [
                { tag: "filled", kind: Button.Filled, busyText: "" },
                { tag: "tonal", kind: Button.Tonal, busyText: "" },
                { tag: "outlined", kind: Button.Outlined, busyText: "" },
                { tag: "text", kind: Button.Text, busyText: "" },
                { tag: "filled with busy text", kind: Button.Filled, busyText: "Enviando" }
            ];
        }

        function test_busyIgnoresClicks(data) {
            const button = createTemporaryObject(buttonComponent, root, { kind: data.kind, busyText: data.busyText });
            verify(button);
            mouseClick(button);
            compare(button.clicks, 1, "an idle button takes clicks");

            button.busy = true;
            mouseClick(button);
            mouseClick(button, 2, 2);
            button.forceActiveFocus();
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_Return);
            compare(button.clicks, 1, "a busy button ignores pointer and keys");

            button.busy = false;
            mouseClick(button);
            compare(button.clicks, 2, "clicks come back once it is no longer busy");
        }

        function test_busyKeepsWidth() {
            const button = createTemporaryObject(buttonComponent, root, { text: "Entrar na conta" });
            const idle = button.width;
            button.busy = true;
            compare(button.width, idle);
        }
    }
}
