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
            property alias pane: pane
            property alias snacks: snacks
            anchors.fill: parent
            ListPane {
                id: pane
                anchors.fill: parent
                mailbox: fakeMailbox
                model: fakeRows
                snackHost: snacks
            }
            SnackBarHost { id: snacks; anchors.fill: parent }
        }
    }

    TestCase {
        name: "ListToolbar"
        when: windowShown

        function init() {
            fakeMailbox.calls = [];
            fakeMailbox.error = "";
            fakeMailbox.loading = false;
            fakeMailbox.hasMore = false;
            fakeMailbox.hasNextPage = false;
            fakeMailbox.query = "";
            fakeMailbox.total = 0;
            fakeMailbox.viewPage = 1;
            fakeMailbox.applyAnswer = undefined;
            fakeMailbox.holdApply = false;
            fakeMailbox.pendingApply = [];
            fakeMailbox.current = fakeMailbox.folder("INBOX");
            fakeMailbox.show([
                { uid: 1, sender: "ana", subject: "a", seen: false, flagged: false },
                { uid: 2, sender: "bia", subject: "b", seen: true, flagged: true },
                { uid: 3, sender: "caio", subject: "c", seen: true, flagged: true }
            ]);
        }

        function makePage(paged) {
            const page = createTemporaryObject(paneComponent, root);
            verify(page);
            page.pane.paged = !!paged;
            waitForRendering(page);
            return page;
        }

        // Lets layouts and lists catch up with a change before the next click.
        function settle(page) {
            waitForRendering(page);
        }

        // The visible controls of the toolbar whose names start with `prefix`, left to right.
        function visibleNames(page, prefix) {
            const bar = findChild(page.pane, "list-toolbar");
            const found = [];
            const walk = (item) => {
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i];
                    if (child.objectName.startsWith(prefix) && child.visible)
                        found.push(child);
                    walk(child);
                }
            };
            walk(bar);
            found.sort((a, b) => a.mapToItem(bar, 0, 0).x - b.mapToItem(bar, 0, 0).x);
            return found.map((item) => item.objectName);
        }

        function test_takesNoRoomWithNothingToShow() {
            const page = makePage(false);
            const bar = findChild(page.pane, "list-toolbar");
            verify(!bar.visible);
            compare(bar.implicitHeight, 0);
            fakeMailbox.setCheckedUids([1]);
            settle(page);
            verify(bar.visible);
            compare(bar.height, 44);
            fakeMailbox.setCheckedUids([]);
            settle(page);
            verify(!bar.visible);
            page.pane.paged = true;
            verify(bar.visible);
            verify(findChild(page.pane, "check-all").visible);
            verify(findChild(page.pane, "refresh").visible);
        }

        function test_actionsPerFolder_data() {
            return [
                { tag: "inbox", folder: "INBOX", names: ["action-archive", "action-trash", "action-spam", "action-read", "action-flag", "action-move"] },
                { tag: "archive", folder: "Archive", names: ["action-trash", "action-spam", "action-read", "action-flag", "action-move"] },
                { tag: "all mail", folder: "All", names: ["action-trash", "action-spam", "action-read", "action-flag", "action-move"] },
                { tag: "junk", folder: "Junk", names: ["action-archive", "action-trash", "action-read", "action-flag", "action-move"] }
            ];
        }

        function test_actionsPerFolder(data) {
            fakeMailbox.current = fakeMailbox.folder(data.folder);
            const page = makePage(false);
            fakeMailbox.setCheckedUids([1, 2]);
            settle(page);
            compare(visibleNames(page, "action-"), data.names);
            compare(findChild(page.pane, "checked-count").text, "2");
            verify(!findChild(page.pane, "refresh").visible);
        }

        function test_readAndStarFollowTheCheckedRows_data() {
            return [
                { tag: "one unread, one unstarred", checked: [1, 2], read: "action-read", star: "action-flag" },
                { tag: "both read and starred", checked: [2, 3], read: "action-unread", star: "action-unflag" },
                { tag: "unread row alone", checked: [1], read: "action-read", star: "action-flag" }
            ];
        }

        function test_readAndStarFollowTheCheckedRows(data) {
            const page = makePage(false);
            fakeMailbox.setCheckedUids(data.checked);
            settle(page);
            const names = visibleNames(page, "action-");
            verify(names.indexOf(data.read) >= 0, names);
            verify(names.indexOf(data.star) >= 0, names);
            compare(names.length, 6);
        }

        function test_doneTexts_data() {
            return [
                { tag: "archive one", checked: [1], button: "action-archive", call: ["apply", "archive", null, null], text: "Mensagem arquivada" },
                { tag: "archive two", checked: [1, 2], button: "action-archive", call: ["apply", "archive", null, null], text: "2 mensagens arquivadas" },
                { tag: "spam two", checked: [2, 3], button: "action-spam", call: ["apply", "spam", null, null], text: "2 mensagens movidas para o Spam" },
                { tag: "read one", checked: [1], button: "action-read", call: ["apply", "read", null, null], text: "Mensagem marcada como lida" },
                { tag: "unstar two", checked: [2, 3], button: "action-unflag", call: ["apply", "unflag", null, null], text: "2 mensagens sem estrela" }
            ];
        }

        function test_doneTexts(data) {
            const page = makePage(false);
            page.snacks.show("Anterior");
            page.snacks.show("Na fila");
            fakeMailbox.setCheckedUids(data.checked);
            settle(page);
            mouseClick(findChild(page.pane, data.button));
            compare(fakeMailbox.calls[fakeMailbox.calls.length - 1], data.call);
            // The done text replaces the snack bar on screen.
            compare(page.snacks.currentText, data.text);
        }

        function test_failureShowsItsMessage() {
            fakeMailbox.applyAnswer = "Sem conexão com o servidor.";
            const page = makePage(false);
            fakeMailbox.setCheckedUids([1]);
            settle(page);
            mouseClick(findChild(page.pane, "action-trash"));
            compare(page.snacks.currentText, "Sem conexão com o servidor.");
        }

        function test_allModeCountsEverything() {
            fakeMailbox.total = 1234;
            const page = makePage(true);
            fakeMailbox.checkAll();
            settle(page);
            compare(findChild(page.pane, "checked-count").text, "1.234");
            compare(findChild(page.pane, "check-all").checkState, Qt.Checked);
            mouseClick(findChild(page.pane, "action-archive"));
            compare(fakeMailbox.calls[fakeMailbox.calls.length - 1], ["apply", "archive", null, null]);
            compare(page.snacks.currentText, "1234 mensagens arquivadas");
        }

        function test_checkAllBox_data() {
            return [
                { tag: "none checked adds the rows", checked: [], all: false, state: Qt.Unchecked, after: [1, 2, 3] },
                { tag: "some checked unchecks", checked: [2], all: false, state: Qt.PartiallyChecked, after: [] },
                { tag: "all mode unchecks and leaves it", checked: [], all: true, state: Qt.Checked, after: [] }
            ];
        }

        function test_checkAllBox(data) {
            const page = makePage(true);
            if (data.all)
                fakeMailbox.checkAll();
            else
                fakeMailbox.setCheckedUids(data.checked);
            settle(page);
            const box = findChild(page.pane, "check-all");
            compare(box.checkState, data.state);
            mouseClick(box);
            compare(fakeMailbox.checkedUids, data.after);
            compare(fakeMailbox.allChecked, false);
            compare(box.checkState, data.after.length > 0 ? Qt.Checked : Qt.Unchecked);
        }

        function test_trashInTheTrashAsksFirst() {
            fakeMailbox.current = fakeMailbox.folder("Trash");
            const page = makePage(false);
            fakeMailbox.setCheckedUids([1, 2, 3]);
            settle(page);
            const button = findChild(page.pane, "action-trash");
            compare(button.Accessible.name, "Excluir para sempre");
            verify(button.tooltip.startsWith("Excluir para sempre"));
            mouseClick(button);
            const dialog = findChild(page.pane, "confirm-delete-dialog");
            tryVerify(() => dialog.opened);
            compare(dialog.title, "Excluir 3 mensagens para sempre?");
            mouseClick(findChild(dialog, "cancel-delete"));
            tryVerify(() => !dialog.visible);
            compare(fakeMailbox.calls.filter((c) => c[0] === "apply"), []);
            mouseClick(button);
            tryVerify(() => dialog.opened);
            mouseClick(findChild(dialog, "confirm-delete"));
            tryVerify(() => !dialog.visible);
            compare(fakeMailbox.calls[fakeMailbox.calls.length - 1], ["apply", "trash", null, null]);
            compare(page.snacks.currentText, "3 mensagens excluídas");
        }

        function test_escapeRefusesTheQuestion() {
            fakeMailbox.current = fakeMailbox.folder("Trash");
            const page = makePage(false);
            fakeMailbox.setCheckedUids([2]);
            settle(page);
            page.pane.runAction("trash", null, [2]);
            const dialog = findChild(page.pane, "confirm-delete-dialog");
            tryVerify(() => dialog.opened);
            compare(dialog.title, "Excluir para sempre?");
            keyClick(Qt.Key_Escape);
            tryVerify(() => !dialog.visible);
            compare(fakeMailbox.calls.filter((c) => c[0] === "apply"), []);
        }

        function test_moveMenuAndDoneText_data() {
            return [
                { tag: "two", checked: [1, 2], text: "2 mensagens movidas para Arquivo" },
                { tag: "one", checked: [3], text: "Mensagem movida para Arquivo" }
            ];
        }

        function test_moveMenuAndDoneText(data) {
            const page = makePage(false);
            fakeMailbox.setCheckedUids(data.checked);
            settle(page);
            const button = findChild(page.pane, "action-move");
            compare(button.tooltip, "Mover para");
            mouseClick(button);
            const menu = findChild(page.pane, "move-menu");
            tryVerify(() => menu.opened);
            const names = [];
            for (let i = 0; i < menu.count; ++i) {
                const item = menu.itemAt(i);
                compare(item.height, 48);
                names.push(item.text);
            }
            compare(names, ["Mover para:", "Spam", "Lixeira", "Arquivo", "Projetos"]);
            verify(!menu.itemAt(0).enabled);
            mouseClick(menu.itemAt(3));
            tryVerify(() => !menu.visible);
            compare(fakeMailbox.calls[fakeMailbox.calls.length - 1], ["apply", "move", "Archive", null]);
            compare(page.snacks.currentText, data.text);
        }

        function test_pageRange_data() {
            return [
                { tag: "page 2 of 120", page: 2, rows: 50, next: true, text: "51–100 de 120", prev: true },
                { tag: "page 3 of 120", page: 3, rows: 20, next: false, text: "101–120 de 120", prev: true },
                { tag: "page 1 of 1234", page: 1, rows: 50, next: true, text: "1–50 de 1.234", prev: false, total: 1234 }
            ];
        }

        function test_pageRange(data) {
            const list = [];
            for (let i = 0; i < data.rows; ++i)
                list.push({ uid: 1000 - i, sender: "x", seen: true });
            fakeMailbox.show(list);
            fakeMailbox.total = data.total || 120;
            fakeMailbox.loadedCount = 120;
            fakeMailbox.viewPage = data.page;
            fakeMailbox.hasNextPage = data.next;
            const page = makePage(true);
            compare(findChild(page.pane, "page-range").text, data.text);
            const prev = findChild(page.pane, "prev-page");
            const next = findChild(page.pane, "next-page");
            compare(prev.enabled, data.prev);
            compare(next.enabled, data.next);
            if (data.prev) {
                mouseClick(prev);
                compare(fakeMailbox.calls[fakeMailbox.calls.length - 1], ["prevPage"]);
            }
            if (data.next) {
                mouseClick(next);
                compare(fakeMailbox.calls[fakeMailbox.calls.length - 1], ["nextPage"]);
                fakeMailbox.loading = true;
                verify(!next.enabled);
                fakeMailbox.loading = false;
            }
            // Checking hides the range.
            fakeMailbox.setCheckedUids([list[0].uid]);
            settle(page);
            verify(!findChild(page.pane, "page-range").visible);
        }

        function test_searchHeader() {
            fakeMailbox.query = "fatura";
            fakeMailbox.total = 37;
            const page = makePage(false);
            verify(findChild(page.pane, "clear-search").visible);
            verify(!findChild(page.pane, "refresh").visible);
            compare(findChild(page.pane, "search-title").text, "Resultados para “fatura”");
            compare(findChild(page.pane, "results-count").text, "37 resultados");
            page.pane.paged = true;
            verify(!findChild(page.pane, "results-count").visible);
            mouseClick(findChild(page.pane, "clear-search"));
            compare(fakeMailbox.calls, [["clearSearch"]]);
        }

        function test_refreshButton() {
            const page = makePage(true);
            const refresh = findChild(page.pane, "refresh");
            compare(refresh.tooltip, "Atualizar");
            mouseClick(refresh);
            compare(fakeMailbox.calls, [["refresh"]]);
        }
    }
}
