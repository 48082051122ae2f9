// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Ui
import Kestrim.Accounts

Item {
    id: root
    width: 900
    height: 900

    FakeAccounts {
        id: fakeAccounts
    }
    Fixtures {
        id: fx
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
        AccountsPage {
            anchors.fill: parent
            accounts: fakeAccounts
            nav: fakeNav
        }
    }

    TestCase {
        name: "AccountsPage"
        when: windowShown

        function init() {
            fakeAccounts.reset(fx.threeSpaces());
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

        function makePage() {
            const page = createTemporaryObject(pageComponent, root);
            verify(page);
            tryVerify(() => settled(page));
            return page;
        }

        function card(page, id) {
            const found = findChild(page, "space-card-" + id);
            verify(found, "card " + id);
            return found;
        }

        function openedDialog(page) {
            tryVerify(() => page.currentDialog !== null && page.currentDialog.opened);
            return page.currentDialog;
        }

        // Repeater rows inside a dialog are children of its content, not of the dialog object.
        function inDialog(dialog, name) {
            const found = findChild(dialog.contentItem, name) || findChild(dialog, name);
            verify(found, name);
            return found;
        }

        function test_withoutAccountOnlyTheMessage() {
            fakeAccounts.hasAccount = false;
            const page = makePage();
            verify(findChild(page, "noAccount").visible);
            compare(findChild(page, "noAccount").text, "Não foi possível carregar sua conta Kestrim.");
            verify(!findChild(page, "add-mailbox").visible);
        }

        function test_cardsFollowTheAccount() {
            const page = makePage();
            compare(findChild(page, "accountTitle").text, "Conta Kestrim: ana.souza@kestrim.com.br");
            compare(findChild(card(page, "pessoal"), "mailboxCount").text, "2 caixas");
            compare(findChild(card(page, "trabalho"), "mailboxCount").text, "1 caixa");
            compare(findChild(card(page, "vazio"), "mailboxCount").text, "Nenhuma caixa");
            compare(findChild(card(page, "pessoal"), "mailbox-ana.souza@kestrim.com.br").subtitle, "Caixa da sua conta Kestrim");
            compare(findChild(card(page, "pessoal"), "mailbox-ana.souza@gmail.com").subtitle, "Gmail");
            compare(findChild(card(page, "trabalho"), "mailbox-ana@padaria.com.br").subtitle, "");
            compare(findChild(card(page, "pessoal"), "notify-pessoal").subtitle, "Sempre · só Principal");
            compare(findChild(card(page, "vazio"), "notify-vazio").subtitle, "Seg a sex, 08:00–18:00 · só Principal");
            // A new state (the service's answer) redraws the cards.
            const spaces = fx.threeSpaces();
            spaces[2].mailboxes = [fx.mailbox("ana@padaria.com.br")];
            spaces[1].mailboxes = [];
            fakeAccounts.spaces = spaces;
            compare(findChild(card(page, "vazio"), "mailboxCount").text, "1 caixa");
            verify(findChild(card(page, "vazio"), "mailbox-ana@padaria.com.br"));
            compare(findChild(card(page, "trabalho"), "mailboxCount").text, "Nenhuma caixa");
        }

        function test_aNewAccountKeepsTheCardsOfSpacesStillThere() {
            const page = makePage();
            const trabalho = card(page, "trabalho");
            const spaces = fx.threeSpaces();
            fakeAccounts.spaces = [spaces[1], fx.space("nova", "Nova"), spaces[0]];
            tryVerify(() => settled(page));
            compare(card(page, "trabalho"), trabalho);
            verify(!findChild(page, "space-card-vazio"));
            verify(card(page, "trabalho").y < card(page, "nova").y);
            verify(card(page, "nova").y < card(page, "pessoal").y);
        }

        function test_deleteSpace_data() {
            return [
                { tag: "empty among several", id: "vazio", spaces: 3, enabled: true },
                { tag: "with mailboxes", id: "trabalho", spaces: 3, enabled: false },
                { tag: "the only space, empty", id: "vazio", spaces: 1, enabled: false },
            ];
        }

        function test_deleteSpace(data) {
            const all = fx.threeSpaces();
            fakeAccounts.reset(data.spaces === 1 ? [all[2]] : all);
            const page = makePage();
            const item = findChild(card(page, data.id), "delete");
            compare(item.enabled, data.enabled);
            if (!data.enabled)
                return;
            mouseClick(findChild(card(page, data.id), "space-menu-" + data.id));
            tryVerify(() => item.visible && item.height > 0);
            mouseClick(item);
            // At once, without a question.
            compare(fakeAccounts.lastCall(), ["deleteSpace", data.id]);
            compare(page.currentDialog, null);
            fakeAccounts.answer(0, "Espaço não encontrado.");
            compare(page.snackHost.currentText, "Espaço não encontrado.");
        }

        function test_mailboxMenus_data() {
            return [
                { tag: "primary, several spaces", space: "pessoal", email: "ana.souza@kestrim.com.br", only: false,
                  entries: ["move:trabalho", "move:vazio"] },
                { tag: "linked gmail", space: "pessoal", email: "ana.souza@gmail.com", only: false,
                  entries: ["move:trabalho", "move:vazio", "password", "remove"] },
                { tag: "primary, only space", space: "pessoal", email: "ana.souza@kestrim.com.br", only: true, entries: [] },
                { tag: "linked, only space", space: "pessoal", email: "ana.souza@gmail.com", only: true,
                  entries: ["password", "remove"] },
            ];
        }

        function test_mailboxMenus(data) {
            if (data.only)
                fakeAccounts.reset([fx.threeSpaces()[0]]);
            const page = makePage();
            const c = card(page, data.space);
            const mailbox = fakeAccounts.spaces.find(s => s.id === data.space).mailboxes.find(m => m.email === data.email);
            const entries = c.mailboxEntries(mailbox);
            compare(entries.map(e => e.value), data.entries);
            const button = findChild(c, "mailbox-menu-" + data.email);
            compare(button.enabled, data.entries.length > 0);
            if (data.entries.length > 0 && data.entries[0] === "move:trabalho")
                compare(entries[0].text, "Mover para Trabalho");
        }

        // Opens a mailbox's menu and gives its entry, once shown.
        function mailboxMenuEntry(page, spaceId, email, value) {
            const c = card(page, spaceId);
            mouseClick(findChild(c, "mailbox-menu-" + email));
            const menu = findChild(c, "mailbox-menu");
            tryVerify(() => menu.opened);
            const item = findChild(c, value);
            verify(item, value);
            tryVerify(() => item.visible && item.height > 0);
            return item;
        }

        function test_moveMailboxAndItsFailure() {
            const page = makePage();
            mouseClick(mailboxMenuEntry(page, "trabalho", "ana@padaria.com.br", "move:vazio"));
            compare(fakeAccounts.lastCall(), ["move", "ana@padaria.com.br", "vazio"]);
            fakeAccounts.answer(0, "Sem conexão com o servidor.");
            compare(page.snackHost.currentText, "Sem conexão com o servidor.");
        }

        // The account can change while a menu is open (an event from the service): the rows are made
        // anew, and the menu still acts on the mailbox it was opened for.
        function test_anOpenMenuOutlivesItsRow() {
            failOnWarning(/TypeError/);
            const page = makePage();
            const c = card(page, "pessoal");
            const oldRow = findChild(c, "mailbox-ana.souza@gmail.com");
            const item = mailboxMenuEntry(page, "pessoal", "ana.souza@gmail.com", "move:trabalho");
            const spaces = fx.threeSpaces();
            spaces[0].mailboxes.push(fx.mailbox("ana@exemplo.com.br"));
            fakeAccounts.spaces = spaces;
            tryVerify(() => findChild(c, "mailbox-ana.souza@gmail.com") !== oldRow);
            verify(findChild(c, "mailbox-menu").opened);
            mouseClick(item);
            compare(fakeAccounts.lastCall(), ["move", "ana.souza@gmail.com", "trabalho"]);
        }

        function test_removeAsksFirst() {
            const page = makePage();
            mouseClick(mailboxMenuEntry(page, "pessoal", "ana.souza@gmail.com", "remove"));
            let dialog = openedDialog(page);
            compare(dialog.title, "Remover ana.souza@gmail.com?");
            mouseClick(inDialog(dialog, "remove-cancel"));
            tryCompare(page, "currentDialog", null);
            compare(fakeAccounts.calls.length, 0);

            mouseClick(mailboxMenuEntry(page, "pessoal", "ana.souza@gmail.com", "remove"));
            dialog = openedDialog(page);
            mouseClick(inDialog(dialog, "remove-confirm"));
            compare(fakeAccounts.calls, [["unlink", "ana.souza@gmail.com"]]);
            tryCompare(page, "currentDialog", null);
        }

        function test_passwordEntryOpensThePasswordDialog() {
            const page = makePage();
            mouseClick(mailboxMenuEntry(page, "pessoal", "ana.souza@gmail.com", "password"));
            const dialog = openedDialog(page);
            compare(dialog.email, "ana.souza@gmail.com");
            compare(dialog.title, "Atualizar senha");
        }

        function test_notifyRowOpensItsSpace() {
            const page = makePage();
            mouseClick(findChild(card(page, "trabalho"), "notify-trabalho"));
            const dialog = openedDialog(page);
            compare(dialog.title, "Notificações · Trabalho");
            compare(dialog.space.id, "trabalho");
        }

        function test_addMailboxOpensTheLinkDialogWithoutSpace() {
            const page = makePage();
            mouseClick(findChild(page, "add-mailbox"));
            const dialog = openedDialog(page);
            compare(dialog.title, "Adicionar caixa");
            compare(dialog.spaceId, "");
            // Without a space of its own it starts at the open space.
            compare(dialog.space, "pessoal");
        }

        function test_newSpaceStartsGreenStore() {
            const page = makePage();
            mouseClick(findChild(page, "add-space"));
            const dialog = openedDialog(page);
            compare(dialog.title, "Novo espaço");
            compare(inDialog(dialog, "space-submit").text, "Criar");
            verify(inDialog(dialog, "space-color-#16A34A").selected);
            verify(inDialog(dialog, "space-icon-store").checked);
            tryVerify(() => inDialog(dialog, "space-name").input.activeFocus);
            keyClick("C"); keyClick("a"); keyClick("s"); keyClick("a");
            mouseClick(inDialog(dialog, "space-color-#9333EA"));
            mouseClick(inDialog(dialog, "space-icon-home"));
            verify(inDialog(dialog, "space-icon-home").checked);
            verify(!inDialog(dialog, "space-icon-store").checked);
            mouseClick(inDialog(dialog, "space-submit"));
            compare(fakeAccounts.calls, [["createSpace", "Casa", "#9333EA", "home"]]);
        }

        function test_spaceDialogRefusesBlankName() {
            const page = makePage();
            page.editSpace(null);
            const dialog = openedDialog(page);
            inDialog(dialog, "space-name").text = "   ";
            mouseClick(inDialog(dialog, "space-submit"));
            compare(inDialog(dialog, "space-error").text, "Dê um nome ao espaço.");
            compare(fakeAccounts.calls.length, 0);
            verify(dialog.opened);
        }

        function test_editingUpperCasesTheStoredColour() {
            const page = makePage();
            findChild(card(page, "trabalho"), "edit").triggered();
            const dialog = openedDialog(page);
            compare(dialog.title, "Editar espaço");
            compare(inDialog(dialog, "space-name").text, "Trabalho");
            verify(inDialog(dialog, "space-color-#16A34A").selected);
            verify(inDialog(dialog, "space-icon-work").checked);
            compare(inDialog(dialog, "space-submit").text, "Salvar");
            keyClick(Qt.Key_Return);
            compare(fakeAccounts.calls, [["updateSpace", "trabalho", "Trabalho", "#16A34A", "work"]]);
        }

        function test_colourOutsideThePaletteIsKept() {
            const spaces = fx.threeSpaces();
            spaces[1].color = "#123456";
            fakeAccounts.reset(spaces);
            const page = makePage();
            page.editSpace(fakeAccounts.spaces[1]);
            const dialog = openedDialog(page);
            for (const hex of dialog.colorChoices)
                verify(!inDialog(dialog, "space-color-" + hex).selected, hex);
            mouseClick(inDialog(dialog, "space-submit"));
            compare(fakeAccounts.lastCall(), ["updateSpace", "trabalho", "Trabalho", "#123456", "work"]);
        }

        function test_spaceDialogBusyThenFailureThenSuccess() {
            const page = makePage();
            page.editSpace(null);
            const dialog = openedDialog(page);
            inDialog(dialog, "space-name").text = "Escola";
            const submit = inDialog(dialog, "space-submit");
            mouseClick(submit);
            verify(!submit.enabled);
            verify(!inDialog(dialog, "space-cancel").enabled);
            mouseClick(submit);
            compare(fakeAccounts.calls.length, 1);
            fakeAccounts.answer(0, "Já existe um espaço com esse nome.");
            verify(submit.enabled);
            compare(inDialog(dialog, "space-error").text, "Já existe um espaço com esse nome.");
            compare(inDialog(dialog, "space-name").text, "Escola");
            mouseClick(submit);
            fakeAccounts.answer(1, undefined);
            tryCompare(page, "currentDialog", null);
        }

        function test_backPopsThePage() {
            const page = makePage();
            mouseClick(findChild(page, "leadingButton"));
            compare(fakeNav.popped.length, 1);
            compare(fakeNav.popped[0], page);
        }
    }
}
