// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Ui
import Kestrim.Mail

Item {
    id: root
    width: 900
    height: 900

    FakeTabsSettings {
        id: fakeSettings
    }
    QtObject {
        id: fakeScope
        property string address: "ana.souza@kestrim.com.br"
        property var owners: []
        function createTabsSettings(owner) {
            owners.push(owner);
            return fakeSettings;
        }
    }
    Navigation {
        id: fakeNav
        property var popped: []
        function pop(page) {
            popped.push(page);
        }
    }

    Component {
        id: pageComponent
        TabsSettingsPage {
            anchors.fill: parent
            scope: fakeScope
            nav: fakeNav
        }
    }

    TestCase {
        name: "TabsSettingsPage"
        when: windowShown

        function init() {
            fakeSettings.reset();
            fakeScope.owners = [];
            fakeNav.popped = [];
        }

        // Layouts place their rows on the next polish; clicks need the rows where they are drawn.
        function settled(item) {
            if (isPolishScheduled(item))
                return false;
            for (let i = 0; i < item.children.length; ++i) {
                if (!settled(item.children[i]))
                    return false;
            }
            return true;
        }

        function makePage(loaded) {
            const page = createTemporaryObject(pageComponent, root);
            verify(page);
            if (loaded)
                fakeSettings.load();
            tryVerify(() => settled(page));
            return page;
        }

        // Rows inside a dialog are children of its content, not of the dialog object.
        function item(parent, name) {
            const found = (parent.contentItem ? findChild(parent.contentItem, name) : null) || findChild(parent, name);
            verify(found, name);
            return found;
        }

        function openedDialog(page) {
            tryVerify(() => page.currentDialog !== null && page.currentDialog.opened);
            return page.currentDialog;
        }

        function test_loadsFromItsScopeAndClosesWithIt() {
            const page = makePage(false);
            compare(fakeScope.owners, [page]);
            compare(fakeSettings.calls, [["load"]]);
            compare(item(page, "subtitle").text, "ana.souza@kestrim.com.br");
            verify(item(page, "tabsLoading").visible);
            verify(!item(page, "new-tab").visible);
            page.destroy();
            tryVerify(() => fakeSettings.closed);
        }

        function test_failedFirstLoadOffersRetry() {
            const page = makePage(false);
            fakeSettings.loading = false;
            verify(item(page, "tabsFailed").visible);
            compare(item(page, "tabsError").text, "Não foi possível carregar as abas.");
            fakeSettings.error = "Sem conexão com o servidor.";
            compare(item(page, "tabsError").text, "Sem conexão com o servidor.");
            mouseClick(item(page, "retry-tabs"));
            compare(fakeSettings.calls, [["load"], ["load"]]);
            verify(!item(page, "new-tab").visible);
        }

        function test_cardsShowTheirTabs() {
            const page = makePage(true);
            verify(item(page, "new-tab").visible);
            compare(item(page, "tab-card-primary").subtitle(), "Padrão");
            compare(item(page, "tab-card-updates").subtitle(), "Padrão · escondida");
            compare(item(page, "tab-card-t1").subtitle(), "1 remetente");
            fakeSettings.load([fakeSettings.custom("t2", "Escola", "school")], [{ sender: "a@b.com", category: "promotions" },
                                                                      { sender: "@c.com", category: "promotions" }]);
            compare(item(page, "tab-card-t2").subtitle(), "nenhum remetente ainda");
            compare(item(page, "tab-card-promotions").subtitle(), "Padrão · 2 remetentes");
            verify(!findChild(page, "tab-card-t1"));
            // Built-in tabs switch, custom tabs edit and delete.
            verify(item(page, "show-promotions").visible);
            verify(!item(page, "edit-promotions").visible);
            verify(!item(page, "show-t2").visible);
            verify(item(page, "edit-t2").visible);
            verify(item(page, "delete-t2").visible);
        }

        function test_hidingBuiltInTabs() {
            const page = makePage(true);
            const primary = item(page, "show-primary");
            verify(!primary.enabled);
            compare(primary.tooltip, "A Principal sempre aparece");
            const promotions = item(page, "show-promotions");
            compare(promotions.tooltip, "Esconder aba");
            mouseClick(promotions);
            compare(fakeSettings.calls[1], ["setHidden", "promotions", true]);
            const updates = item(page, "show-updates");
            verify(!updates.checked);
            compare(updates.tooltip, "Mostrar aba");
            mouseClick(updates);
            compare(fakeSettings.calls[2], ["setHidden", "updates", false]);
            fakeSettings.answer(2, "Sem conexão com o servidor.");
            compare(page.snackHost.currentText, "Sem conexão com o servidor.");
            // The switch shows the stored value until the holder's answer changes it.
            verify(!item(page, "show-updates").checked);
        }

        function test_openCardsSurviveANewState() {
            const page = makePage(true);
            verify(!item(page, "tab-body-t1").visible);
            mouseClick(item(page, "tab-row-t1"));
            verify(item(page, "tab-body-t1").visible);
            verify(item(page, "rule-@cliente.com.br").visible);
            fakeSettings.load(undefined, [{ sender: "@cliente.com.br", category: "t1" }, { sender: "joao@x.com", category: "t1" }]);
            verify(item(page, "tab-body-t1").visible);
            verify(item(page, "rule-joao@x.com").visible);
            verify(!item(page, "tab-body-primary").visible);
        }

        function test_newStatesKeepTheCardsAndFollowTheOrder() {
            const page = makePage(true);
            const clientes = item(page, "tab-card-t1");
            const field = item(page, "add-sender-t1");
            mouseClick(item(page, "tab-row-t1"));
            field.input.forceActiveFocus();
            fakeSettings.load([fakeSettings.custom("t2", "Escola", "school"), fakeSettings.custom("t1", "Clientes", "work")]);
            tryVerify(() => settled(page));
            // The same card, still focused where the user was typing.
            compare(item(page, "tab-card-t1"), clientes);
            verify(field.input.activeFocus);
            verify(item(page, "tab-card-t2").y < clientes.y);
            fakeSettings.load([fakeSettings.custom("t1", "Clientes", "work")]);
            verify(!findChild(page, "tab-card-t2"));
            compare(item(page, "tab-card-t1"), clientes);
        }

        function test_openingACardNearTheBottomScrollsItIntoView() {
            const many = [];
            for (let i = 0; i < 12; ++i)
                many.push(fakeSettings.custom("c" + i, "Aba " + i, "label"));
            fakeSettings.load(many, []);
            const page = makePage(false);
            tryVerify(() => settled(page));
            const scroller = findChild(page, "tabsScroller");
            const card = item(page, "tab-card-c11");
            card.expandToggled();
            tryVerify(() => {
                const bottom = card.mapToItem(scroller, 0, card.height).y;
                return bottom <= scroller.height && bottom > 0;
            });
        }

        function test_emptyTabExplainsRules() {
            const page = makePage(true);
            fakeSettings.load(undefined, []);
            tryVerify(() => settled(page));
            mouseClick(item(page, "tab-row-t1"));
            const body = item(page, "tab-body-t1");
            verify(body.visible);
            verify(!findChild(body, "rule-@cliente.com.br"));
        }

        function test_removingASender() {
            const page = makePage(true);
            mouseClick(item(page, "tab-row-t1"));
            const remove = item(page, "remove-rule-@cliente.com.br");
            compare(remove.tooltip, "Tirar desta aba");
            mouseClick(remove);
            compare(fakeSettings.calls[1], ["removeSender", "@cliente.com.br"]);
        }

        function test_senderPattern_data() {
            return [
                { tag: "address with blanks and capitals", text: "  Joao@Loja.COM.br ", sent: "joao@loja.com.br" },
                { tag: "whole domain", text: "@loja.com.br", sent: "@loja.com.br" },
                { tag: "two at signs", text: "a@b@loja.com", sent: "" },
                { tag: "no dot after the at sign", text: "joao@loja", sent: "" },
                { tag: "blank inside", text: "jo ao@loja.com", sent: "" },
                { tag: "at sign alone", text: "@", sent: "" },
                { tag: "bare domain", text: "loja.com.br", sent: "" },
                { tag: "empty", text: "", sent: "" },
            ];
        }

        function test_senderPattern(data) {
            const page = makePage(true);
            mouseClick(item(page, "tab-row-t1"));
            const field = item(page, "add-sender-t1");
            field.text = data.text;
            field.input.forceActiveFocus();
            keyClick(Qt.Key_Return);
            if (data.sent === "") {
                compare(field.errorText, "Use um e-mail (ana@loja.com.br) ou @domínio (@loja.com.br).");
                compare(fakeSettings.calls.length, 1);
                compare(field.text, data.text);
                return;
            }
            compare(field.errorText, "");
            compare(field.text, "");
            compare(fakeSettings.calls[1], ["addSender", data.sent, "t1"]);
        }

        function test_senderErrorClearsOnAGoodSender() {
            const page = makePage(true);
            mouseClick(item(page, "tab-row-t1"));
            const field = item(page, "add-sender-t1");
            field.text = "joao";
            mouseClick(item(page, "add-sender-ok-t1"));
            verify(field.errorText !== "");
            field.text = "joao@loja.com";
            mouseClick(item(page, "add-sender-ok-t1"));
            compare(field.errorText, "");
            compare(fakeSettings.calls[1], ["addSender", "joao@loja.com", "t1"]);
            fakeSettings.answer(1, "Remetente inválido.");
            compare(page.snackHost.currentText, "Remetente inválido.");
        }

        function test_newTab() {
            const page = makePage(true);
            mouseClick(item(page, "new-tab"));
            const dialog = openedDialog(page);
            compare(dialog.title, "Nova aba");
            tryVerify(() => item(dialog, "tab-name").input.activeFocus);
            verify(item(dialog, "tab-color-space").selected);
            compare(item(dialog, "tab-color-space").tooltip, "Cor do espaço");
            verify(item(dialog, "tab-icon-label").checked);
            compare(dialog.iconChoices.length, 14);
            compare(dialog.colorChoices.length, 9);
            const save = item(dialog, "tab-save");
            verify(!save.enabled);
            keyClick(" ");
            verify(!save.enabled);
            for (const ch of "Escola ")
                keyClick(ch);
            mouseClick(item(dialog, "tab-color-#7C3AED"));
            mouseClick(item(dialog, "tab-icon-school"));
            verify(item(dialog, "tab-color-#7C3AED").selected);
            verify(!item(dialog, "tab-color-space").selected);
            mouseClick(save);
            tryCompare(page, "currentDialog", null);
            compare(fakeSettings.calls[1], ["saveTab", { id: "", name: "Escola", icon: "school", color: "#7C3AED", hidden: false }]);
            // The holder names it "new:0" until the service gives the real id.
            fakeSettings.load([fakeSettings.custom("t1", "Clientes", "work"), fakeSettings.custom("new:0", "Escola", "school", "#7C3AED")]);
            verify(item(page, "tab-card-new:0").visible);
        }

        function test_nameLimits() {
            const page = makePage(true);
            page.editTab(null);
            const dialog = openedDialog(page);
            const name = item(dialog, "tab-name");
            name.text = "a".repeat(40);
            compare(name.text.length, 30);
            compare(item(name, "counter").text, "30/30");
            verify(item(dialog, "tab-save").enabled);
            // A longer name set from outside the field is still refused.
            name.input.maximumLength = 100;
            name.text = "a".repeat(31);
            verify(!item(dialog, "tab-save").enabled);
            dialog.submit();
            compare(fakeSettings.calls.length, 1);
        }

        function test_editingKeepsTheId() {
            const page = makePage(true);
            mouseClick(item(page, "edit-t1"));
            const dialog = openedDialog(page);
            compare(dialog.title, "Editar aba");
            compare(item(dialog, "tab-name").text, "Clientes");
            verify(item(dialog, "tab-color-#2563EB").selected);
            verify(item(dialog, "tab-icon-work").checked);
            mouseClick(item(dialog, "tab-color-space"));
            item(dialog, "tab-name").input.forceActiveFocus();
            keyClick(Qt.Key_Return);
            compare(fakeSettings.calls[1], ["saveTab", { id: "t1", name: "Clientes", icon: "work", color: "", hidden: false }]);
        }

        function test_deleteAsksFirst() {
            const page = makePage(true);
            mouseClick(item(page, "delete-t1"));
            let dialog = openedDialog(page);
            compare(dialog.title, "Apagar a aba Clientes?");
            mouseClick(item(dialog, "cancel-delete-tab"));
            tryCompare(page, "currentDialog", null);
            mouseClick(item(page, "delete-t1"));
            dialog = openedDialog(page);
            keyClick(Qt.Key_Escape);
            tryCompare(page, "currentDialog", null);
            compare(fakeSettings.calls.length, 1);
            mouseClick(item(page, "delete-t1"));
            dialog = openedDialog(page);
            mouseClick(item(dialog, "confirm-delete-tab"));
            compare(fakeSettings.calls[1], ["deleteTab", "t1"]);
        }

        function test_backPops() {
            const page = makePage(true);
            mouseClick(item(page, "leadingButton"));
            compare(fakeNav.popped, [page]);
        }
    }
}
