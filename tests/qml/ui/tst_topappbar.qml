import QtQuick
import QtTest
import Kestrim.Ui

Item {
    id: root
    width: 480
    height: 200

    Component {
        id: barComponent
        TopAppBar {
            property int leadingClicks: 0
            width: 480
            title: "Abas da Entrada"
            onLeadingClicked: leadingClicks += 1
            IconButton { objectName: "refresh"; icon.name: "refresh"; tooltip: "Atualizar" }
        }
    }

    KitTestCase {
        name: "TopAppBar"

        function test_leadingButton_data() {
            return [
                { tag: "back", leading: "back", tooltip: "Voltar", icon: "arrow_back" },
                { tag: "close", leading: "close", tooltip: "Fechar", icon: "close" }
            ];
        }

        function test_leadingButton(data) {
            const bar = createTemporaryObject(barComponent, root, { leading: data.leading });
            const button = findChild(bar, "leadingButton");
            verify(button.visible);
            compare(button.tooltip, data.tooltip);
            compare(button.Accessible.name, data.tooltip, "the icon-only button is named by its tooltip");
            compare(button.icon.name, data.icon);
            mouseClick(button);
            compare(bar.leadingClicks, 1);
        }

        function test_noLeadingButton() {
            const bar = createTemporaryObject(barComponent, root);
            verify(!findChild(bar, "leadingButton").visible);
            const title = findChild(bar, "title");
            compare(title.mapToItem(bar, 0, 0).x, 16);
        }

        function test_layout() {
            const bar = createTemporaryObject(barComponent, root, { leading: "back" });
            compare(bar.height, 64);
            compare(bar.color, bar.Theme.surface);
            const title = findChild(bar, "title");
            const subtitle = findChild(bar, "subtitle");
            verify(!subtitle.visible);
            const centredTitleY = title.mapToItem(bar, 0, 0).y;

            bar.subtitle = "Escolha as abas";
            verify(subtitle.visible);
            tryVerify(() => title.mapToItem(bar, 0, 0).y < centredTitleY, 1000, "the title moves up for the second line");
            verify(subtitle.mapToItem(bar, 0, 0).y + subtitle.height <= bar.height);

            // Trailing actions sit at the right end, after the title.
            const action = findChild(bar, "refresh");
            const actionX = action.mapToItem(bar, 0, 0).x;
            compare(actionX + action.width, bar.width - 4);
            verify(title.mapToItem(bar, 0, 0).x + title.width <= actionX);
        }

        function test_keyboardReachesButtons() {
            const bar = createTemporaryObject(barComponent, root, { leading: "back" });
            const button = findChild(bar, "leadingButton");
            button.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Space);
            compare(bar.leadingClicks, 1);
            keyClick(Qt.Key_Tab);
            verify(findChild(bar, "refresh").activeFocus);
        }
    }
}
