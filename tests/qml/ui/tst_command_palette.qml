import QtQuick
import QtTest
import Kestrim.Ui

Item {
    id: root
    width: 800
    height: 600

    property var ran: []

    Command { commandId: "inbox"; text: "Ir para Caixa de entrada"; group: "Pastas"; onTriggered: root.ran.push("inbox") }
    Command { commandId: "trash"; text: "Ir para Lixeira"; group: "Pastas"; onTriggered: root.ran.push("trash") }
    Command { commandId: "compose"; text: "Escrever"; group: "Mensagens"; shortcut: "C"; onTriggered: root.ran.push("compose") }
    Command { commandId: "off"; text: "Arquivar"; group: "Mensagens"; shortcut: "E"; enabled: false; onTriggered: root.ran.push("off") }

    Item {
        id: before
        objectName: "before"
        width: 10
        height: 10
        activeFocusOnTab: true
    }

    Component {
        id: paletteComponent
        CommandPalette {}
    }

    KitTestCase {
        name: "CommandPalette"

        function init() {
            failOnWarning(/.?/);
            root.ran = [];
        }

        function openPalette() {
            const palette = createTemporaryObject(paletteComponent, root);
            before.forceActiveFocus();
            palette.open();
            tryVerify(() => palette.opened);
            const field = findChild(palette, "command-palette-field");
            tryVerify(() => field.input.activeFocus, 1000, "the field has the keyboard");
            return palette;
        }

        function test_typeChooseAndRun() {
            const palette = openPalette();
            const list = findChild(palette, "command-palette-list");
            // Accents and case aside, at a word start; a disabled command is not offered.
            keyClick("c");
            keyClick("a");
            keyClick("i");
            compare(list.count, 1);
            keySequence("Backspace,Backspace,Backspace");
            compare(list.count, 3, "nothing typed offers every enabled command");
            keyClick("i");
            keyClick("r");
            compare(list.count, 2);
            keyClick(Qt.Key_Down);
            compare(list.currentIndex, 1);
            const chosen = list.currentItem.commandId;
            keyClick(Qt.Key_Return);
            tryVerify(() => !palette.visible);
            compare(root.ran, [chosen]);
            tryVerify(() => before.activeFocus, 1000, "the keyboard goes back where it was");
        }

        function test_nothingFoundAndEscape() {
            const palette = openPalette();
            keySequence("z,z,z");
            const empty = findChild(palette, "command-palette-empty");
            verify(empty.visible);
            compare(empty.text, "Nenhum comando");
            keyClick(Qt.Key_Return);
            compare(root.ran, []);
            keyClick(Qt.Key_Escape);
            tryVerify(() => !palette.visible);
            compare(root.ran, []);
        }

        function test_recentFirst() {
            let palette = openPalette();
            keySequence("e,s,c");
            keyClick(Qt.Key_Return);
            tryVerify(() => !palette.visible);
            palette = openPalette();
            const list = findChild(palette, "command-palette-list");
            compare(list.itemAtIndex(0).commandId, "compose");
            keyClick(Qt.Key_Escape);
        }
    }
}
