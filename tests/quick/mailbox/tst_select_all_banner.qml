// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Mail

Item {
    id: root
    width: 800
    height: 200

    FakeMailbox {
        id: fakeMailbox
    }
    QtObject {
        id: rows
        property int count: 50
        property int checkedRows: 0
    }

    Component {
        id: stripComponent
        SelectAllBanner {
            width: root.width
            mailbox: fakeMailbox
            model: rows
        }
    }

    TestCase {
        name: "SelectAllBanner"
        when: windowShown

        function init() {
            fakeMailbox.calls = [];
            fakeMailbox.query = "";
            fakeMailbox.category = {};
            fakeMailbox.current = fakeMailbox.folders[0];
            fakeMailbox.allChecked = false;
            fakeMailbox.checkedUids = [];
            fakeMailbox.total = 230;
            fakeMailbox.loadedCount = 50;
            rows.count = 50;
            rows.checkedRows = 0;
        }

        function checkRows(n) {
            const uids = [];
            for (let i = 0; i < n; ++i)
                uids.push(i + 1);
            fakeMailbox.checkedUids = uids;
            rows.checkedRows = n;
        }

        function test_pageCheckedOffersAllThenUnchecks() {
            const strip = createTemporaryObject(stripComponent, root, { paged: true });
            verify(!strip.visible);
            compare(strip.implicitHeight, 0);
            checkRows(50);
            verify(strip.visible);
            compare(findChild(strip, "select-all-text").text, "As 50 mensagens desta página estão marcadas.");
            const checkAll = findChild(strip, "check-all-list");
            compare(checkAll.text, "Marcar todas as 230 de Entrada");
            mouseClick(checkAll);
            compare(fakeMailbox.count("checkAll"), 1);
            compare(findChild(strip, "select-all-text").text, "Todas as 230 mensagens de Entrada estão marcadas.");
            const uncheck = findChild(strip, "uncheck-all");
            compare(uncheck.text, "Desmarcar tudo");
            mouseClick(uncheck);
            compare(fakeMailbox.calls[fakeMailbox.calls.length - 1], ["setChecked", []]);
            verify(!fakeMailbox.allChecked);
        }

        function test_texts_data() {
            return [
                { tag: "loaded, not paged", paged: false, query: "", category: {}, total: 230,
                  text: "As 50 mensagens carregadas estão marcadas.", button: "Marcar todas as 230 de Entrada" },
                { tag: "search", paged: true, query: "fatura", category: {}, total: 1234,
                  text: "As 50 mensagens desta página estão marcadas.", button: "Marcar todas as 1.234 desta busca" },
                { tag: "tab", paged: true, query: "", category: { id: "social", name: "Social" }, total: 230,
                  text: "As 50 mensagens desta página estão marcadas.", button: "Marcar todas as 230 de Social" }
            ];
        }
        function test_texts(data) {
            fakeMailbox.query = data.query;
            fakeMailbox.category = data.category;
            fakeMailbox.total = data.total;
            checkRows(50);
            const strip = createTemporaryObject(stripComponent, root, { paged: data.paged });
            compare(findChild(strip, "select-all-text").text, data.text);
            compare(findChild(strip, "check-all-list").text, data.button);
        }

        function test_notShown_data() {
            return [
                { tag: "short folder all checked", total: 7, loaded: 7, rows: 7, checked: 7 },
                { tag: "not every visible row checked", total: 230, loaded: 50, rows: 50, checked: 49 },
                { tag: "empty list", total: 0, loaded: 0, rows: 0, checked: 0 }
            ];
        }
        function test_notShown(data) {
            fakeMailbox.total = data.total;
            fakeMailbox.loadedCount = data.loaded;
            rows.count = data.rows;
            checkRows(data.checked);
            const strip = createTemporaryObject(stripComponent, root, { paged: true });
            verify(!strip.visible);
            compare(strip.implicitHeight, 0);
        }
    }
}
