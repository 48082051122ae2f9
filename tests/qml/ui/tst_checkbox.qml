import QtQuick
import QtTest
import Kestrim.Ui

Item {
    id: root
    width: 300
    height: 200

    Component {
        id: boxComponent
        CheckBox {
            text: "Todas"
        }
    }

    Component {
        id: clickSpy
        SignalSpy { signalName: "clicked" }
    }

    // The select-all rule: anything marked clears everything, nothing marked marks all.
    function selectAllNext(box) {
        return box.checkState === Qt.Unchecked ? Qt.Checked : Qt.Unchecked;
    }

    KitTestCase {
        name: "CheckBox"

        function test_cycle_data() {
            return [
                { tag: "two states", tristate: false, custom: false, start: Qt.Unchecked,
                  expected: [Qt.Checked, Qt.Unchecked, Qt.Checked] },
                { tag: "three states", tristate: true, custom: false, start: Qt.Unchecked,
                  expected: [Qt.PartiallyChecked, Qt.Checked, Qt.Unchecked] },
                { tag: "select-all from mixed", tristate: true, custom: true, start: Qt.PartiallyChecked,
                  expected: [Qt.Unchecked, Qt.Checked, Qt.Unchecked] },
                { tag: "select-all from none", tristate: true, custom: true, start: Qt.Unchecked,
                  expected: [Qt.Checked, Qt.Unchecked, Qt.Checked] }
            ];
        }

        function test_cycle(data) {
            const box = createTemporaryObject(boxComponent, root, { tristate: data.tristate, checkState: data.start });
            if (data.custom)
                box.nextCheckState = () => root.selectAllNext(box);
            const seen = [];
            for (let i = 0; i < data.expected.length; ++i) {
                mouseClick(box);
                seen.push(box.checkState);
            }
            compare(seen, data.expected);
        }

        // When the owner decides, neither a click nor an assistive technology's press changes the
        // box: the owner hears `clicked` and sets the state; otherwise a press steps as a click does.
        function test_pressWhenTheOwnerDecides_data() {
            return [
                { tag: "owner decides, mouse", ownerDecides: true, assistant: false, expected: Qt.PartiallyChecked },
                { tag: "owner decides, assistant", ownerDecides: true, assistant: true, expected: Qt.PartiallyChecked },
                { tag: "box decides, assistant", ownerDecides: false, assistant: true, expected: Qt.Checked }
            ];
        }

        function test_pressWhenTheOwnerDecides(data) {
            const box = createTemporaryObject(boxComponent, root,
                                              { tristate: true, checkState: Qt.PartiallyChecked, ownerDecides: data.ownerDecides });
            const clicks = createTemporaryObject(clickSpy, root, { target: box });
            if (data.assistant)
                box.toggleByAssistant();
            else
                mouseClick(box);
            compare(box.checkState, data.expected);
            compare(clicks.count, 1);
        }

        function test_mixedShowsDash() {
            const box = createTemporaryObject(boxComponent, root, { tristate: true, checkState: Qt.PartiallyChecked });
            verify(box.marked);
            const icons = [];
            const stack = [box.indicator];
            while (stack.length > 0) {
                const item = stack.pop();
                if (item.name !== undefined && item.valid !== undefined)
                    icons.push(item.name);
                for (let i = 0; i < item.children.length; ++i)
                    stack.push(item.children[i]);
            }
            verify(icons.indexOf("remove") >= 0, "the mixed state draws a dash: " + icons);
        }
    }
}
