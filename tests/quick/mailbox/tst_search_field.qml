// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Mail

Item {
    id: root
    width: 600
    height: 400

    FakeMailbox {
        id: fakeMailbox
    }

    Component {
        id: fieldComponent
        MailSearchField {
            width: 500
            mailbox: fakeMailbox
        }
    }

    TestCase {
        name: "MailSearchField"
        when: windowShown

        function init() {
            fakeMailbox.calls = [];
            fakeMailbox.query = "";
        }

        function makeField() {
            const field = createTemporaryObject(fieldComponent, root);
            verify(field);
            return field;
        }

        function test_addFilter_data() {
            return [
                { tag: "empty field, a word waiting for its argument", text: "", value: "de:", result: "de:" },
                { tag: "complete words get a space", text: "fatura  ", value: "não lidos",
                  result: "fatura não lidos " },
                { tag: "after a word", text: "fatura", value: "assunto:", result: "fatura assunto:" },
                { tag: "spaces only", text: "   ", value: "com anexo", result: "com anexo " }
            ];
        }
        function test_addFilter(data) {
            const field = makeField();
            field.text = data.text;
            field.addFilter(data.value);
            compare(field.text, data.result);
            compare(field.input.cursorPosition, data.result.length);
            verify(field.input.activeFocus);
            compare(fakeMailbox.count("search"), 0);
        }

        function test_filterMenuListsTheFiltersInOrder() {
            const field = makeField();
            const button = findChild(field, "search-filters");
            mouseClick(button);
            const menu = findChild(button, "search-filter-menu");
            tryVerify(() => menu.opened);
            const labels = [];
            for (let i = 0; i < 7; ++i)
                labels.push(menu.itemAt(i).text);
            compare(labels, ["De (remetente)", "Para (destinatário)", "Assunto", "Não lidos", "Com anexo",
                             "Depois de (dd/mm/aaaa)", "Antes de (dd/mm/aaaa)"]);
            mouseClick(menu.itemAt(0));
            compare(field.text, "de:");
            tryVerify(() => !menu.visible);
        }

        function test_enterSearchesTheTextAsItIs() {
            const field = makeField();
            field.input.forceActiveFocus();
            field.text = " fatura ";
            keyClick(Qt.Key_Return);
            compare(fakeMailbox.calls, [["search", " fatura "]]);
        }

        function test_followsTheSearch() {
            fakeMailbox.query = "boleto";
            const field = makeField();
            compare(field.text, "boleto");
            field.text = "boleto vencido";
            // A new search text leaves the field alone; the search ending empties it.
            fakeMailbox.query = "boleto vencido 2";
            compare(field.text, "boleto vencido");
            fakeMailbox.query = "";
            compare(field.text, "");
        }

        function test_escapeLeavesTheSearch() {
            const field = makeField();
            field.input.forceActiveFocus();
            field.text = "fatura";
            keyClick(Qt.Key_Return);
            keyClick(Qt.Key_Escape);
            compare(fakeMailbox.count("clearSearch"), 1);
            compare(field.text, "");
            // Without a search, Escape just empties the field.
            field.text = "rascunho";
            keyClick(Qt.Key_Escape);
            compare(field.text, "");
            compare(fakeMailbox.count("clearSearch"), 1);
        }

        function test_lookAndKeys() {
            const field = makeField();
            compare(field.objectName, "search");
            compare(field.placeholderText, "Pesquisar e-mail");
            compare(field.radius, 28);
            compare(findChild(field, "search-filters").tooltip, "Filtros da busca");
        }
    }
}
