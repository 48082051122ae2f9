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

    KitTestCase {
        name: "Buttons"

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
