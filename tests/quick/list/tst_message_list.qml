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
            property var opened: []
            anchors.fill: parent
            ListPane {
                id: pane
                anchors.fill: parent
                mailbox: fakeMailbox
                model: fakeRows
                snackHost: snacks
                onOpenMessage: (uid, folder) => page.opened = page.opened.concat([[uid, folder]])
            }
            SnackBarHost { id: snacks; anchors.fill: parent }
        }
    }

    TestCase {
        name: "MessageList"
        when: windowShown

        function init() {
            fakeMailbox.calls = [];
            fakeMailbox.error = "";
            fakeMailbox.loading = false;
            fakeMailbox.hasMore = false;
            fakeMailbox.query = "";
            fakeMailbox.total = 0;
            fakeMailbox.viewPage = 1;
            fakeMailbox.selectedUid = undefined;
            fakeMailbox.applyAnswer = undefined;
            fakeMailbox.current = fakeMailbox.folder("INBOX");
            fakeMailbox.show([]);
        }

        function makePage(width) {
            root.width = width || 1000;
            const page = createTemporaryObject(paneComponent, root);
            verify(page);
            waitForRendering(page);
            return page;
        }

        // Lets layouts and lists catch up with a change before the next click.
        function settle(page) {
            waitForRendering(page);
        }

        function messages(n, from) {
            const out = [];
            for (let i = 0; i < n; ++i)
                out.push({ uid: (from || 1) + i, sender: "Remetente " + i, subject: "Assunto " + i, seen: true });
            return out;
        }

        function rowButtons(tile, prefix) {
            const found = [];
            const walk = (item) => {
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i];
                    if (child.objectName.startsWith(prefix) && child.visible)
                        found.push(child);
                    walk(child);
                }
            };
            walk(tile);
            found.sort((a, b) => a.mapToItem(tile, 0, 0).x - b.mapToItem(tile, 0, 0).x);
            return found.map((b) => b.objectName);
        }

        function test_rowForms_data() {
            return [
                { tag: "compact below 720", width: 719, wide: false },
                { tag: "wide from 720", width: 720, wide: true }
            ];
        }

        function test_rowForms(data) {
            fakeMailbox.show([{ uid: 7, sender: "ana", subject: "Fatura", seen: false, flagged: true }]);
            const page = makePage(data.width);
            const tile = findChild(page.pane, "msg-null-7");
            verify(tile);
            compare(tile.wide, data.wide);
            compare(findChild(tile, "sender").text, "ana");
            compare(findChild(tile, "sender").font.weight, Font.Bold);
            compare(findChild(tile, "subject").font.weight, Font.Bold);
            verify(findChild(tile, "check-7"));
            if (data.wide) {
                compare(findChild(tile, "star-7").tooltip.startsWith("Tirar estrela"), true);
                compare(findChild(tile, "date").font.weight, Font.Bold);
            } else {
                compare(findChild(tile, "check-7").parent.initial, "A");
                verify(findChild(tile, "starMark").visible);
            }
        }

        function test_readRowsAreNormalAndCompactShowsNoStar() {
            fakeMailbox.show([{ uid: 3, sender: "bia@kestrim.com.br", subject: "", seen: true, flagged: false }]);
            const page = makePage(500);
            const tile = findChild(page.pane, "msg-null-3");
            compare(findChild(tile, "sender").font.weight, Font.Normal);
            compare(findChild(tile, "subject").text, "(sem assunto)");
            verify(!findChild(tile, "starMark").visible);
        }

        function test_rowKeysNameTheFolder() {
            fakeMailbox.show([{ uid: 4, folder: "Arquivo", sender: "x" }, { uid: 4, sender: "y" }]);
            const page = makePage(500);
            verify(findChild(page.pane, "msg-Arquivo-4"));
            verify(findChild(page.pane, "msg-null-4"));
        }

        function test_hoverActionsPerFolder_data() {
            return [
                { tag: "inbox, unread", folder: "INBOX", seen: false, actions: ["row-archive-1", "row-trash-1", "row-read-1"] },
                { tag: "junk, read", folder: "Junk", seen: true, actions: ["row-archive-1", "row-trash-1", "row-unread-1"] },
                { tag: "archive", folder: "Archive", seen: false, actions: ["row-trash-1", "row-read-1"] },
                { tag: "all mail", folder: "All", seen: true, actions: ["row-trash-1", "row-unread-1"] },
                { tag: "trash", folder: "Trash", seen: true, actions: ["row-archive-1", "row-trash-1", "row-unread-1"] }
            ];
        }

        function test_hoverActionsPerFolder(data) {
            fakeMailbox.current = fakeMailbox.folder(data.folder);
            fakeMailbox.show([{ uid: 1, sender: "ana", subject: "Oi", seen: data.seen }]);
            const page = makePage(1000);
            const tile = findChild(page.pane, "msg-null-1");
            verify(!findChild(tile, "hover-1").visible);
            verify(findChild(tile, "date").visible);
            mouseMove(tile, tile.width / 2, tile.height / 2);
            tryVerify(() => tile.hovered);
            verify(findChild(tile, "hover-1").visible);
            verify(!findChild(tile, "date").visible);
            compare(rowButtons(tile, "row-"), data.actions);
            // In the trash the row's delete button keeps its plain label.
            if (data.folder === "Trash")
                verify(findChild(tile, "row-trash-1").tooltip.startsWith("Excluir ("));
            mouseMove(root, 1, root.height - 1);
            tryVerify(() => !tile.hovered);
        }

        function test_rowButtonActsOnThatMessage() {
            fakeMailbox.show([{ uid: 1, sender: "ana" }, { uid: 2, sender: "bia" }]);
            const page = makePage(1000);
            const tile = findChild(page.pane, "msg-null-2");
            mouseMove(tile, tile.width / 2, tile.height / 2);
            tryVerify(() => findChild(tile, "row-archive-2") !== null);
            settle(page);
            mouseClick(findChild(tile, "row-archive-2"));
            compare(fakeMailbox.calls, [["apply", "archive", null, [2]]]);
            compare(page.snacks.currentText, "Mensagem arquivada");
            mouseClick(findChild(tile, "star-2"));
            compare(fakeMailbox.calls[1], ["apply", "flag", null, [2]]);
            compare(page.snacks.currentText, "Mensagem com estrela");
        }

        function test_tapOpensOrChecks_data() {
            return [{ tag: "compact", width: 500 }, { tag: "wide", width: 1000 }];
        }

        function test_tapOpensOrChecks(data) {
            fakeMailbox.show([{ uid: 1, sender: "ana" }, { uid: 2, sender: "bia" }]);
            const page = makePage(data.width);
            const tile = findChild(page.pane, "msg-null-1");
            mouseClick(tile, tile.width / 2, tile.height / 2);
            compare(page.opened, [[1, ""]]);
            compare(fakeMailbox.calls, []);
            // While anything is checked, tapping a row checks or unchecks it instead.
            mouseClick(findChild(page.pane, "check-2"));
            compare(fakeMailbox.checkedUids, [2]);
            settle(page);
            mouseClick(tile, tile.width / 2, tile.height / 2);
            compare(fakeMailbox.checkedUids, [2, 1]);
            mouseClick(tile, tile.width / 2, tile.height / 2);
            compare(fakeMailbox.checkedUids, [2]);
            compare(page.opened.length, 1);
            tryCompare(findChild(page.pane, "msg-null-2"), "color", Qt.rgba(page.pane.Theme.primaryContainer.r,
                       page.pane.Theme.primaryContainer.g, page.pane.Theme.primaryContainer.b, 0.6));
        }

        function test_longPressChecksCompactTile() {
            fakeMailbox.show([{ uid: 1, sender: "ana" }]);
            const page = makePage(500);
            const tile = findChild(page.pane, "msg-null-1");
            mousePress(tile, tile.width / 2, tile.height / 2);
            tryCompare(fakeMailbox, "checkedUids", [1], 3000);
            mouseRelease(tile, tile.width / 2, tile.height / 2);
            compare(page.opened, []);
        }

        function test_endlessLoadingAt1500() {
            fakeMailbox.hasMore = true;
            fakeMailbox.total = 200;
            fakeMailbox.show(messages(50));
            const page = makePage(500);
            const view = page.pane.list.view;
            const more = findChild(view, "list-more");
            verify(more);
            verify(more.visible, "the endless list's end says more is coming");
            compare(fakeMailbox.calls, []);
            const remainingAt = (y) => view.originY + view.contentHeight - (y + view.height);
            view.contentY = view.originY + view.contentHeight - view.height - 1510;
            verify(remainingAt(view.contentY) >= 1500);
            compare(fakeMailbox.calls, []);
            view.contentY = view.originY + view.contentHeight - view.height - 1490;
            verify(fakeMailbox.calls.length >= 1);
            compare(fakeMailbox.calls[0], ["loadMore"]);
        }

        function test_pagedListLoadsNothingWhileScrolling() {
            fakeMailbox.hasMore = true;
            fakeMailbox.total = 200;
            fakeMailbox.viewPage = 2;
            fakeMailbox.show(messages(50));
            const page = makePage(1000);
            page.pane.paged = true;
            settle(page);
            const view = findChild(page.pane, "page-2");
            verify(view);
            verify(!findChild(view, "list-more").visible);
            view.contentY = view.originY + view.contentHeight - view.height;
            compare(fakeMailbox.calls, []);
            view.contentY = 300;
            fakeMailbox.viewPage = 3;
            compare(view.objectName, "page-3");
            compare(view.contentY, view.originY);
        }

        function test_failedFirstPageOffersRetry() {
            fakeMailbox.error = "Sem conexão com o servidor.";
            const page = makePage(500);
            const error = findChild(page.pane, "list-error");
            verify(error.visible);
            mouseClick(findChild(page.pane, "list-retry"));
            compare(fakeMailbox.calls, [["refresh"]]);
        }

        function test_failedLaterPageKeepsTheRows() {
            fakeMailbox.hasMore = true;
            fakeMailbox.show(messages(3));
            fakeMailbox.error = "Sem conexão com o servidor.";
            const page = makePage(500);
            verify(!findChild(page.pane, "list-error").visible);
            verify(page.pane.list.view.visible);
            verify(findChild(page.pane, "msg-null-1"));
        }

        function test_emptyAndLoadingStates_data() {
            return [
                { tag: "empty folder", query: "", loading: false, paged: false, loaded: 0, loadingShown: false, text: "Nenhuma mensagem" },
                { tag: "search without results", query: "fatura", loading: false, paged: false, loaded: 0, loadingShown: false, text: "Nenhuma mensagem encontrada" },
                { tag: "loading", query: "", loading: true, paged: false, loaded: 0, loadingShown: true, text: "" },
                { tag: "paged past the loaded rows", query: "", loading: false, paged: true, loaded: 50, loadingShown: true, text: "" }
            ];
        }

        function test_emptyAndLoadingStates(data) {
            fakeMailbox.query = data.query;
            fakeMailbox.loading = data.loading;
            fakeMailbox.loadedCount = data.loaded;
            const page = makePage(1000);
            page.pane.paged = data.paged;
            settle(page);
            compare(findChild(page.pane, "list-loading").visible, data.loadingShown);
            const empty = findChild(page.pane, "list-empty");
            compare(empty.visible, data.text !== "");
            if (data.text !== "")
                compare(empty.text, data.text);
        }
    }
}
