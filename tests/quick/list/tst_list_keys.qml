// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Ui
import Kestrim.Mail

Item {
    id: root
    width: 1000
    height: 600

    FakeRows { id: fakeRows }
    FakeMailbox { id: fakeMailbox; rows: fakeRows }

    Component {
        id: paneComponent
        Item {
            id: page
            property alias pane: pane
            property alias snacks: snacks
            property alias field: field
            property var opened: []
            anchors.fill: parent
            ListPane {
                id: pane
                anchors.fill: parent
                focus: true
                mailbox: fakeMailbox
                model: fakeRows
                snackHost: snacks
                // A strip with a text field: typing there must not act on the list.
                banner: Rectangle {
                    height: 40
                    TextInput { id: field; objectName: "field"; anchors.fill: parent }
                }
                onOpenMessage: (uid, folder) => page.opened = page.opened.concat([[uid, folder]])
            }
            SnackBarHost { id: snacks; anchors.fill: parent }
        }
    }

    TestCase {
        name: "ListKeys"
        when: windowShown

        function init() {
            fakeMailbox.calls = [];
            fakeMailbox.applyAnswer = undefined;
            fakeMailbox.current = fakeMailbox.folder("INBOX");
            fakeMailbox.show([
                { uid: 10, sender: "ana", seen: false, flagged: false },
                { uid: 11, sender: "bia", seen: true, flagged: true },
                { uid: 12, folder: "Projetos", sender: "caio", seen: true, flagged: false },
                { uid: 13, sender: "davi", seen: true, flagged: false }
            ]);
        }

        function makePage() {
            const page = createTemporaryObject(paneComponent, root);
            verify(page);
            waitForRendering(page);
            page.pane.focusList();
            tryVerify(() => page.pane.list.view.activeFocus);
            return page;
        }

        function applies() {
            return fakeMailbox.calls.filter((c) => c[0] === "apply");
        }

        function test_moveAndOpen() {
            const page = makePage();
            const list = page.pane.list;
            compare(list.currentIndex, -1);
            keyClick(Qt.Key_J);
            compare(list.currentIndex, 0);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_J);
            compare(list.currentIndex, 2);
            keyClick(Qt.Key_Return);
            compare(page.opened, [[12, "Projetos"]]);
            keyClick(Qt.Key_K);
            keyClick(Qt.Key_Up);
            keyClick(Qt.Key_Up);
            compare(list.currentIndex, 0);
            keyClick(Qt.Key_O);
            compare(page.opened[1], [10, ""]);
            for (let i = 0; i < 6; ++i)
                keyClick(Qt.Key_J);
            compare(list.currentIndex, 3);
        }

        function test_enterOnAButtonIsNotTheList() {
            const page = makePage();
            keyClick(Qt.Key_J);
            fakeMailbox.setCheckedUids([11]);
            waitForRendering(page);
            findChild(page.pane, "action-archive").forceActiveFocus();
            keyClick(Qt.Key_Return);
            compare(page.opened, []);
        }

        function test_checkKeys() {
            const page = makePage();
            keyClick(Qt.Key_J);
            keyClick(Qt.Key_X);
            compare(fakeMailbox.checkedUids, [10]);
            keyClick(Qt.Key_J);
            keyClick(Qt.Key_X);
            compare(fakeMailbox.checkedUids, [10, 11]);
            keyClick(Qt.Key_X);
            compare(fakeMailbox.checkedUids, [10]);
            keyClick(Qt.Key_Escape);
            compare(fakeMailbox.checkedUids, []);
            keyClick(Qt.Key_A, Qt.ControlModifier);
            compare(fakeMailbox.checkedUids, [10, 11, 12, 13]);
        }

        // Actions go to the current row while nothing is checked, else to the checked rows.
        function test_actionKeys_data() {
            return [
                { tag: "e archives", key: Qt.Key_E, text: "e", mods: Qt.NoModifier, row: [["apply", "archive", null, [10]]], checked: [["apply", "archive", null, null]], snack: "Mensagem arquivada" },
                { tag: "# deletes", key: Qt.Key_NumberSign, text: "#", mods: Qt.ShiftModifier, row: [["apply", "trash", null, [10]]], checked: [["apply", "trash", null, null]], snack: "Mensagem excluída" },
                { tag: "Delete deletes", key: Qt.Key_Delete, text: "", mods: Qt.NoModifier, row: [["apply", "trash", null, [10]]], checked: [["apply", "trash", null, null]], snack: "Mensagem excluída" },
                { tag: "s stars", key: Qt.Key_S, text: "s", mods: Qt.NoModifier, row: [["apply", "flag", null, [10]]], checked: [["apply", "flag", null, null]], snack: "Mensagem com estrela" },
                { tag: "Shift+U marks unread", key: Qt.Key_U, text: "U", mods: Qt.ShiftModifier, row: [["apply", "unread", null, [10]]], checked: [["apply", "unread", null, null]], snack: "Mensagem marcada como não lida" }
            ];
        }

        function test_actionKeys(data) {
            const page = makePage();
            keyClick(Qt.Key_J);
            keyPress(data.key, data.mods);
            keyRelease(data.key, data.mods);
            compare(applies(), data.row);
            compare(page.snacks.currentText, data.snack);
            fakeMailbox.calls = [];
            fakeMailbox.setCheckedUids([12, 13]);
            keyPress(data.key, data.mods);
            keyRelease(data.key, data.mods);
            compare(applies(), data.checked);
        }

        function test_starUnstarsAStarredRow() {
            makePage();
            keyClick(Qt.Key_J);
            keyClick(Qt.Key_J);
            keyClick(Qt.Key_S);
            compare(applies(), [["apply", "unflag", null, [11]]]);
            fakeMailbox.setCheckedUids([11]);
            keyClick(Qt.Key_S);
            compare(applies()[1], ["apply", "unflag", null, null]);
        }

        function test_archiveKeyDoesNothingWhereArchiveIsNotOffered() {
            fakeMailbox.current = fakeMailbox.folder("Archive");
            makePage();
            keyClick(Qt.Key_J);
            keyClick(Qt.Key_E);
            compare(applies(), []);
        }

        function test_deleteKeyAsksInTheTrash() {
            fakeMailbox.current = fakeMailbox.folder("Trash");
            const page = makePage();
            keyClick(Qt.Key_J);
            keyClick(Qt.Key_Delete);
            const dialog = findChild(page.pane, "confirm-delete-dialog");
            tryVerify(() => dialog.opened);
            compare(dialog.title, "Excluir para sempre?");
            compare(applies(), []);
            mouseClick(findChild(dialog, "confirm-delete"));
            tryVerify(() => !dialog.visible);
            compare(applies(), [["apply", "trash", null, [10]]]);
        }

        function test_keysDoNothingWhileTyping() {
            const page = makePage();
            keyClick(Qt.Key_J);
            page.field.forceActiveFocus();
            for (const key of [Qt.Key_E, Qt.Key_S, Qt.Key_X, Qt.Key_J, Qt.Key_Down, Qt.Key_Delete])
                keyClick(key);
            keyClick(Qt.Key_A, Qt.ControlModifier);
            compare(fakeMailbox.calls, []);
            compare(page.pane.list.currentIndex, 0);
        }

        function test_shiftClickChecksARange() {
            const page = makePage();
            mouseClick(findChild(page.pane, "check-11"));
            compare(fakeMailbox.checkedUids, [11]);
            waitForRendering(page);
            mouseClick(findChild(page.pane, "check-13"), 5, 5, Qt.LeftButton, Qt.ShiftModifier);
            compare(fakeMailbox.checkedUids, [11, 12, 13]);
            // A Shift+click on a row body extends too.
            const first = findChild(page.pane, "msg-null-10");
            mouseClick(first, first.width / 2, first.height / 2, Qt.LeftButton, Qt.ShiftModifier);
            compare(fakeMailbox.checkedUids, [11, 12, 13, 10]);
            compare(page.opened, []);
        }

        function test_tooltipsShowTheKeys() {
            const page = makePage();
            fakeMailbox.setCheckedUids([10]);
            waitForRendering(page);
            compare(findChild(page.pane, "action-archive").tooltip, "Arquivar (e)");
            compare(findChild(page.pane, "action-trash").tooltip, "Excluir (#)");
            compare(findChild(page.pane, "action-flag").tooltip, "Dar estrela (s)");
            compare(findChild(page.pane, "action-archive").Accessible.name, "Arquivar");
            fakeMailbox.setCheckedUids([11]);
            waitForRendering(page);
            compare(findChild(page.pane, "action-unread").tooltip, "Marcar como não lida (Shift+U)");
        }
    }
}
