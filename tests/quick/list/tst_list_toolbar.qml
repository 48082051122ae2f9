// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Ui
import Kestrim.Mail

Item {
    id: root
    width: 1000
    height: 600

    FakeRows { id: rows }
    FakeMailbox { id: mailbox; rows: rows }

    Component {
        id: paneComponent
        Item {
            property alias pane: pane
            property alias snacks: snacks
            anchors.fill: parent
            ListPane {
                id: pane
                anchors.fill: parent
                mailbox: mailbox
                model: rows
                snackHost: snacks
            }
            SnackBarHost { id: snacks; anchors.fill: parent }
        }
    }

    TestCase {
        name: "ListToolbar"
        when: windowShown

        function init() {
            mailbox.calls = [];
            mailbox.error = "";
            mailbox.loading = false;
            mailbox.hasMore = false;
            mailbox.hasNextPage = false;
            mailbox.query = "";
            mailbox.total = 0;
            mailbox.viewPage = 1;
            mailbox.applyAnswer = undefined;
            mailbox.holdApply = false;
            mailbox.pendingApply = [];
            mailbox.current = mailbox.folder("INBOX");
            mailbox.show([
                { uid: 1, sender: "ana", subject: "a", seen: false, flagged: false },
                { uid: 2, sender: "bia", subject: "b", seen: true, flagged: true },
                { uid: 3, sender: "caio", subject: "c", seen: true, flagged: true }
            ]);
        }

        function makePage(paged) {
            const page = createTemporaryObject(paneComponent, root);
            verify(page);
            page.pane.paged = !!paged;
            return page;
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
            mailbox.setCheckedUids([1]);
            verify(bar.visible);
            compare(bar.height, 44);
            mailbox.setCheckedUids([]);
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
            mailbox.current = mailbox.folder(data.folder);
            const page = makePage(false);
            mailbox.setCheckedUids([1, 2]);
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
            mailbox.setCheckedUids(data.checked);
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
            mailbox.setCheckedUids(data.checked);
            mouseClick(findChild(page.pane, data.button));
            compare(mailbox.calls[mailbox.calls.length - 1], data.call);
            // The done text replaces the snack bar on screen.
            compare(page.snacks.currentText, data.text);
        }

        function test_failureShowsItsMessage() {
            mailbox.applyAnswer = "Sem conexão com o servidor.";
            const page = makePage(false);
            mailbox.setCheckedUids([1]);
            mouseClick(findChild(page.pane, "action-trash"));
            compare(page.snacks.currentText, "Sem conexão com o servidor.");
        }

        function test_allModeCountsEverything() {
            mailbox.total = 1234;
            const page = makePage(true);
            mailbox.checkAll();
            compare(findChild(page.pane, "checked-count").text, "1.234");
            compare(findChild(page.pane, "check-all").checkState, Qt.Checked);
            mouseClick(findChild(page.pane, "action-archive"));
            compare(mailbox.calls[mailbox.calls.length - 1], ["apply", "archive", null, null]);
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
                mailbox.checkAll();
            else
                mailbox.setCheckedUids(data.checked);
            const box = findChild(page.pane, "check-all");
            compare(box.checkState, data.state);
            mouseClick(box);
            compare(mailbox.checkedUids, data.after);
            compare(mailbox.allChecked, false);
            compare(box.checkState, data.after.length > 0 ? Qt.Checked : Qt.Unchecked);
        }

        function test_trashInTheTrashAsksFirst() {
            mailbox.current = mailbox.folder("Trash");
            const page = makePage(false);
            mailbox.setCheckedUids([1, 2, 3]);
            const button = findChild(page.pane, "action-trash");
            compare(button.Accessible.name, "Excluir para sempre");
            verify(button.tooltip.startsWith("Excluir para sempre"));
            mouseClick(button);
            const dialog = findChild(page.pane, "confirm-delete-dialog");
            tryVerify(() => dialog.opened);
            compare(dialog.title, "Excluir 3 mensagens para sempre?");
            mouseClick(findChild(dialog, "cancel-delete"));
            tryVerify(() => !dialog.visible);
            compare(mailbox.calls.filter((c) => c[0] === "apply"), []);
            mouseClick(button);
            tryVerify(() => dialog.opened);
            mouseClick(findChild(dialog, "confirm-delete"));
            tryVerify(() => !dialog.visible);
            compare(mailbox.calls[mailbox.calls.length - 1], ["apply", "trash", null, null]);
            compare(page.snacks.currentText, "3 mensagens excluídas");
        }

        function test_escapeRefusesTheQuestion() {
            mailbox.current = mailbox.folder("Trash");
            const page = makePage(false);
            mailbox.setCheckedUids([2]);
            page.pane.runAction("trash", null, [2]);
            const dialog = findChild(page.pane, "confirm-delete-dialog");
            tryVerify(() => dialog.opened);
            compare(dialog.title, "Excluir para sempre?");
            keyClick(Qt.Key_Escape);
            tryVerify(() => !dialog.visible);
            compare(mailbox.calls.filter((c) => c[0] === "apply"), []);
        }

        function test_moveMenuAndDoneText_data() {
            return [
                { tag: "two", checked: [1, 2], text: "2 mensagens movidas para Arquivo" },
                { tag: "one", checked: [3], text: "Mensagem movida para Arquivo" }
            ];
        }

        function test_moveMenuAndDoneText(data) {
            const page = makePage(false);
            mailbox.setCheckedUids(data.checked);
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
            compare(mailbox.calls[mailbox.calls.length - 1], ["apply", "move", "Archive", null]);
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
            mailbox.show(list);
            mailbox.total = data.total || 120;
            mailbox.loadedCount = 120;
            mailbox.viewPage = data.page;
            mailbox.hasNextPage = data.next;
            const page = makePage(true);
            compare(findChild(page.pane, "page-range").text, data.text);
            const prev = findChild(page.pane, "prev-page");
            const next = findChild(page.pane, "next-page");
            compare(prev.enabled, data.prev);
            compare(next.enabled, data.next);
            if (data.prev) {
                mouseClick(prev);
                compare(mailbox.calls[mailbox.calls.length - 1], ["prevPage"]);
            }
            if (data.next) {
                mouseClick(next);
                compare(mailbox.calls[mailbox.calls.length - 1], ["nextPage"]);
                mailbox.loading = true;
                verify(!next.enabled);
                mailbox.loading = false;
            }
            // Checking hides the range.
            mailbox.setCheckedUids([list[0].uid]);
            verify(!findChild(page.pane, "page-range").visible);
        }

        function test_searchHeader() {
            mailbox.query = "fatura";
            mailbox.total = 37;
            const page = makePage(false);
            verify(findChild(page.pane, "clear-search").visible);
            verify(!findChild(page.pane, "refresh").visible);
            compare(findChild(page.pane, "search-title").text, "Resultados para “fatura”");
            compare(findChild(page.pane, "results-count").text, "37 resultados");
            page.pane.paged = true;
            verify(!findChild(page.pane, "results-count").visible);
            mouseClick(findChild(page.pane, "clear-search"));
            compare(mailbox.calls, [["clearSearch"]]);
        }

        function test_refreshButton() {
            const page = makePage(true);
            const refresh = findChild(page.pane, "refresh");
            compare(refresh.tooltip, "Atualizar");
            mouseClick(refresh);
            compare(mailbox.calls, [["refresh"]]);
        }
    }
}
