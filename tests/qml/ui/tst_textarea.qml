import QtQuick
import QtTest
import Kestrim.Ui

Item {
    id: root
    width: 400
    height: 600

    Component {
        id: areaComponent
        Column {
            property alias area: area
            property alias after: after
            width: 360
            TextArea { id: area; width: parent.width; label: "Mensagem" }
            TextField { id: after; width: parent.width; label: "Assunto" }
        }
    }

    KitTestCase {
        name: "TextArea"

        function test_growsWithText() {
            const area = createTemporaryObject(areaComponent, root).area;
            const empty = area.height;
            area.text = "1\n2";
            compare(area.height, empty, "two lines fit in the minimum of three");
            area.text = "1\n2\n3\n4\n5\n6";
            verify(area.height > empty);
            const six = area.height;
            area.text = "1";
            compare(area.height, empty);
            area.minimumLines = 6;
            compare(area.height, six);
        }

        function test_typingAndCursor() {
            const area = createTemporaryObject(areaComponent, root).area;
            area.forceActiveFocus();
            keyClick(Qt.Key_O);
            keyClick(Qt.Key_I);
            keyClick(Qt.Key_Return);
            keyClick(Qt.Key_A);
            compare(area.text, "oi\na");
            compare(area.cursorPosition, 4);
            compare(area.textArea.text, area.text);
        }

        function test_tabMovesFocusOn() {
            const column = createTemporaryObject(areaComponent, root);
            column.area.text = "oi";
            column.area.forceActiveFocus();
            keyClick(Qt.Key_Tab);
            compare(column.area.text, "oi", "no tab typed");
            verify(column.after.activeFocus);
            keyClick(Qt.Key_Backtab);
            verify(column.area.textArea.activeFocus);
        }

        function test_framelessShowsOnlyPlaceholder() {
            const area = createTemporaryObject(areaComponent, root).area;
            area.frameless = true;
            area.placeholderText = "Escreva sua mensagem";
            const placeholder = findChild(area, "placeholder");
            verify(placeholder.visible);
            compare(area.textArea.x, 0);
            area.text = "Oi";
            verify(!placeholder.visible);
            compare(area.textArea.y, 0);
            compare(area.height, area.textArea.height, "no padding around the text");
        }

        function test_accessibleName() {
            const area = createTemporaryObject(areaComponent, root).area;
            compare(area.textArea.Accessible.role, Accessible.EditableText);
            compare(area.textArea.Accessible.name, "Mensagem");
            area.label = "";
            area.placeholderText = "Corpo";
            compare(area.textArea.Accessible.name, "Corpo");
        }
    }
}
