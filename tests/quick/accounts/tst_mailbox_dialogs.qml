// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Ui
import Kestrim.Accounts

Item {
    id: root
    width: 800
    height: 900

    FakeAccounts {
        id: accounts
    }
    Fixtures {
        id: fx
    }
    QtObject {
        id: browser
        property var opened: []
        function open(url) {
            opened.push(url);
        }
    }

    Component {
        id: linkComponent
        LinkMailboxDialog {
            accounts: accounts
            openExternal: browser.open
        }
    }
    Component {
        id: passwordComponent
        PasswordDialog {
            accounts: accounts
            email: "ana.souza@gmail.com"
        }
    }

    TestCase {
        name: "MailboxDialogs"
        when: windowShown

        function init() {
            accounts.reset(fx.threeSpaces());
            browser.opened = [];
        }

        function open(component, properties) {
            const dialog = createTemporaryObject(component, root, properties || {});
            verify(dialog);
            dialog.open();
            tryCompare(dialog, "opened", true);
            return dialog;
        }

        function type(text) {
            for (const ch of text)
                keyClick(ch);
        }

        function test_linkTypingGuessesGmailUntilTheUserChooses() {
            const dialog = open(linkComponent);
            const email = findChild(dialog, "link-email");
            tryVerify(() => email.input.activeFocus);
            verify(findChild(dialog, "link-hint").visible);
            verify(!findChild(dialog, "gmail-help").visible);
            compare(findChild(dialog, "link-password").label, "Senha da caixa");
            type("ana@gmail.com");
            compare(dialog.provider, "gmail");
            verify(findChild(dialog, "gmail-help").visible);
            verify(!findChild(dialog, "link-hint").visible);
            compare(findChild(dialog, "link-password").label, "Senha de app do Google");
            mouseClick(findChild(dialog, "segment-"));
            compare(dialog.provider, "");
            email.input.forceActiveFocus();
            type(".br");
            email.text = "outra@gmail.com";
            compare(dialog.provider, "");
            compare(findChild(findChild(dialog, "link-provider"), "segment-").selected, true);
        }

        function test_linkSpaceProposal_data() {
            return [
                { tag: "public domain, first space", email: "ana@hotmail.com", space: "pessoal" },
                { tag: "own domain, second space", email: "ana@padaria.com.br", space: "trabalho" },
                { tag: "no domain yet", email: "ana@", space: "vazio" },
            ];
        }

        function test_linkSpaceProposal(data) {
            const dialog = open(linkComponent, { spaceId: "vazio" });
            compare(dialog.space, "vazio");
            findChild(dialog, "link-email").text = data.email;
            compare(dialog.space, data.space);
            compare(findChild(dialog, "link-space").currentText,
                    accounts.spaces.find(s => s.id === data.space).name);
        }

        function test_linkSpacePickedByTheUserStays() {
            const dialog = open(linkComponent);
            const drop = findChild(dialog, "link-space");
            drop.currentIndex = 2;
            drop.activated(2);
            compare(dialog.space, "vazio");
            findChild(dialog, "link-email").text = "ana@padaria.com.br";
            compare(dialog.space, "vazio");
            compare(drop.currentText, "Vazio");
        }

        function test_linkWithOneSpaceKeepsTheStartingSpace() {
            accounts.reset([fx.threeSpaces()[1]]);
            const dialog = open(linkComponent);
            compare(dialog.space, "trabalho");
            findChild(dialog, "link-email").text = "ana@gmail.com";
            compare(dialog.space, "trabalho");
        }

        function test_linkPasswordCleaning_data() {
            return [
                { tag: "gmail app password", email: "ana@gmail.com", password: "abcd efgh ijkl mnop", sent: "abcdefghijklmnop",
                  provider: "gmail" },
                { tag: "service mailbox keeps blanks", email: "Ana@Padaria.com.br ", password: "a b c", sent: "a b c", provider: "" },
            ];
        }

        function test_linkPasswordCleaning(data) {
            const dialog = open(linkComponent);
            findChild(dialog, "link-email").text = data.email;
            const password = findChild(dialog, "link-password");
            password.text = data.password;
            password.input.forceActiveFocus();
            keyClick(Qt.Key_Return);
            compare(accounts.calls.length, 1);
            // The address goes as typed: the holder trims and lower-cases it.
            compare(accounts.calls[0], ["link", data.email, data.sent, dialog.space, data.provider]);
        }

        function test_linkMissingPartSendsNothing() {
            const dialog = open(linkComponent);
            findChild(dialog, "link-email").text = "ana.padaria.com.br";
            findChild(dialog, "link-password").text = "segredo";
            mouseClick(findChild(dialog, "link-submit"));
            compare(findChild(dialog, "link-error").text, "Informe o e-mail, a senha e o espaço.");
            compare(accounts.calls.length, 0);
        }

        function test_linkBusyFailureAndSuccess() {
            const dialog = open(linkComponent);
            findChild(dialog, "link-email").text = "ana@padaria.com.br";
            findChild(dialog, "link-password").text = "errada";
            const submit = findChild(dialog, "link-submit");
            mouseClick(submit);
            verify(submit.busy);
            verify(!submit.enabled);
            verify(!findChild(dialog, "link-cancel").enabled);
            findChild(dialog, "link-password").input.forceActiveFocus();
            keyClick(Qt.Key_Return);
            compare(accounts.calls.length, 1);

            accounts.answer(0, "Senha incorreta para esta caixa.");
            verify(!submit.busy);
            verify(submit.enabled);
            const error = findChild(dialog, "link-error");
            compare(error.text, "Senha incorreta para esta caixa.");
            compare(findChild(dialog, "link-email").text, "ana@padaria.com.br");
            // The message stays while the user corrects the password.
            findChild(dialog, "link-password").text = "certa";
            verify(error.visible);
            compare(error.text, "Senha incorreta para esta caixa.");

            mouseClick(submit);
            compare(findChild(dialog, "link-error").visible, false);
            accounts.answer(1, undefined);
            tryCompare(dialog, "visible", false);
        }

        function test_linkAnswerAfterCloseChangesNothing() {
            const dialog = open(linkComponent);
            findChild(dialog, "link-email").text = "ana@padaria.com.br";
            findChild(dialog, "link-password").text = "x";
            mouseClick(findChild(dialog, "link-submit"));
            dialog.close();
            tryCompare(dialog, "visible", false);
            accounts.answer(0, "Falhou.");
            compare(dialog.error, "");
            verify(dialog.busy);
            // Not even a destroyed dialog minds a late answer.
            const other = open(linkComponent);
            findChild(other, "link-email").text = "ana@padaria.com.br";
            findChild(other, "link-password").text = "x";
            mouseClick(findChild(other, "link-submit"));
            other.destroy();
            wait(0);
            accounts.answer(1, "Falhou.");
        }

        function test_gmailHelpOpensGooglesPage() {
            const dialog = open(linkComponent);
            findChild(dialog, "link-email").text = "ana@gmail.com";
            mouseClick(findChild(dialog, "gmail-help-link"));
            compare(browser.opened, [Spaces.appPasswordsUrl]);
        }

        function test_passwordEyeTooltips() {
            const dialog = open(linkComponent);
            const field = findChild(dialog, "link-password");
            const eye = findChild(field, "revealButton");
            compare(eye.tooltip, "Mostrar senha");
            compare(field.input.echoMode, TextInput.Password);
            mouseClick(eye);
            compare(eye.tooltip, "Ocultar senha");
            compare(field.input.echoMode, TextInput.Normal);
        }

        function test_mailboxPasswordDialog() {
            const dialog = open(passwordComponent);
            const field = findChild(dialog, "mailbox-password");
            tryVerify(() => field.input.activeFocus);
            // An empty field ignores the submit.
            keyClick(Qt.Key_Return);
            mouseClick(findChild(dialog, "password-submit"));
            compare(accounts.calls.length, 0);
            type("nova senha");
            keyClick(Qt.Key_Return);
            compare(accounts.calls, [["password", "ana.souza@gmail.com", "nova senha"]]);
            verify(!findChild(dialog, "password-submit").enabled);
            verify(!findChild(dialog, "password-cancel").enabled);
            accounts.answer(0, "Senha incorreta para esta caixa.");
            compare(findChild(dialog, "password-error").text, "Senha incorreta para esta caixa.");
            verify(findChild(dialog, "password-submit").enabled);
            compare(findChild(findChild(dialog, "mailbox-password"), "revealButton").tooltip, "Mostrar senha");
            mouseClick(findChild(dialog, "password-submit"));
            accounts.answer(1, undefined);
            tryCompare(dialog, "visible", false);
        }
    }
}
