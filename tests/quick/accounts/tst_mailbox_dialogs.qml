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
        id: fakeAccounts
    }
    Fixtures {
        id: fx
    }
    LinkOpener {
        id: browser
        property var opened: []
        function open(url) {
            opened.push(url);
        }
    }

    Component {
        id: linkComponent
        LinkMailboxDialog {
            accounts: fakeAccounts
            links: browser
        }
    }
    Component {
        id: passwordComponent
        PasswordDialog {
            accounts: fakeAccounts
            email: "ana.souza@gmail.com"
        }
    }

    TestCase {
        name: "MailboxDialogs"
        when: windowShown

        function init() {
            fakeAccounts.reset(fx.threeSpaces());
            browser.opened = [];
        }

        function open(component, properties) {
            const dialog = createTemporaryObject(component, root, properties || {});
            verify(dialog);
            dialog.open();
            tryCompare(dialog, "opened", true);
            return dialog;
        }

        // Repeater rows inside a dialog are children of its content, not of the dialog object.
        function inDialog(dialog, name) {
            const found = findChild(dialog.contentItem, name) || findChild(dialog, name);
            verify(found, name);
            return found;
        }

        function type(text) {
            for (const ch of text)
                keyClick(ch);
        }

        function test_linkTypingGuessesGmailUntilTheUserChooses() {
            const dialog = open(linkComponent);
            const email = inDialog(dialog, "link-email");
            tryVerify(() => email.input.activeFocus);
            verify(inDialog(dialog, "link-hint").visible);
            verify(!inDialog(dialog, "gmail-help").visible);
            compare(inDialog(dialog, "link-password").label, "Senha da caixa");
            type("ana@gmail.com");
            compare(dialog.provider, "gmail");
            verify(inDialog(dialog, "gmail-help").visible);
            verify(!inDialog(dialog, "link-hint").visible);
            compare(inDialog(dialog, "link-password").label, "Senha de app do Google");
            mouseClick(inDialog(dialog, "segment-"));
            compare(dialog.provider, "");
            email.input.forceActiveFocus();
            type(".br");
            email.text = "outra@gmail.com";
            compare(dialog.provider, "");
            compare(findChild(inDialog(dialog, "link-provider"), "segment-").selected, true);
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
            inDialog(dialog, "link-email").text = data.email;
            compare(dialog.space, data.space);
            compare(inDialog(dialog, "link-space").currentText,
                    fakeAccounts.spaces.find(s => s.id === data.space).name);
        }

        function test_linkSpacePickedByTheUserStays() {
            const dialog = open(linkComponent);
            const drop = inDialog(dialog, "link-space");
            drop.currentIndex = 2;
            drop.activated(2);
            compare(dialog.space, "vazio");
            inDialog(dialog, "link-email").text = "ana@padaria.com.br";
            compare(dialog.space, "vazio");
            compare(drop.currentText, "Vazio");
        }

        function test_linkWithOneSpaceKeepsTheStartingSpace() {
            fakeAccounts.reset([fx.threeSpaces()[1]]);
            const dialog = open(linkComponent);
            compare(dialog.space, "trabalho");
            inDialog(dialog, "link-email").text = "ana@gmail.com";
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
            inDialog(dialog, "link-email").text = data.email;
            const password = inDialog(dialog, "link-password");
            password.text = data.password;
            password.input.forceActiveFocus();
            keyClick(Qt.Key_Return);
            compare(fakeAccounts.calls.length, 1);
            // The address goes as typed: the holder trims and lower-cases it.
            compare(fakeAccounts.calls[0], ["link", data.email, data.sent, dialog.space, data.provider]);
        }

        function test_linkMissingPartSendsNothing() {
            const dialog = open(linkComponent);
            inDialog(dialog, "link-email").text = "ana.padaria.com.br";
            inDialog(dialog, "link-password").text = "segredo";
            mouseClick(inDialog(dialog, "link-submit"));
            compare(inDialog(dialog, "link-error").text, "Informe o e-mail, a senha e o espaço.");
            compare(fakeAccounts.calls.length, 0);
        }

        function test_linkBusyFailureAndSuccess() {
            const dialog = open(linkComponent);
            inDialog(dialog, "link-email").text = "ana@padaria.com.br";
            inDialog(dialog, "link-password").text = "errada";
            const submit = inDialog(dialog, "link-submit");
            mouseClick(submit);
            verify(submit.busy);
            verify(!submit.enabled);
            verify(!inDialog(dialog, "link-cancel").enabled);
            inDialog(dialog, "link-password").input.forceActiveFocus();
            keyClick(Qt.Key_Return);
            compare(fakeAccounts.calls.length, 1);

            fakeAccounts.answer(0, "Senha incorreta para esta caixa.");
            verify(!submit.busy);
            verify(submit.enabled);
            const error = inDialog(dialog, "link-error");
            compare(error.text, "Senha incorreta para esta caixa.");
            compare(inDialog(dialog, "link-email").text, "ana@padaria.com.br");
            // The message stays while the user corrects the password.
            inDialog(dialog, "link-password").text = "certa";
            verify(error.visible);
            compare(error.text, "Senha incorreta para esta caixa.");

            mouseClick(submit);
            compare(inDialog(dialog, "link-error").visible, false);
            fakeAccounts.answer(1, undefined);
            tryCompare(dialog, "visible", false);
        }

        function test_linkAnswerAfterCloseChangesNothing() {
            const dialog = open(linkComponent);
            inDialog(dialog, "link-email").text = "ana@padaria.com.br";
            inDialog(dialog, "link-password").text = "x";
            mouseClick(inDialog(dialog, "link-submit"));
            dialog.close();
            tryCompare(dialog, "visible", false);
            fakeAccounts.answer(0, "Falhou.");
            compare(dialog.error, "");
            verify(dialog.busy);
            // Not even a destroyed dialog minds a late answer.
            const other = open(linkComponent);
            inDialog(other, "link-email").text = "ana@padaria.com.br";
            inDialog(other, "link-password").text = "x";
            mouseClick(inDialog(other, "link-submit"));
            other.destroy();
            wait(0);
            fakeAccounts.answer(1, "Falhou.");
        }

        function test_gmailHelpOpensGooglesPage() {
            const dialog = open(linkComponent);
            inDialog(dialog, "link-email").text = "ana@gmail.com";
            mouseClick(inDialog(dialog, "gmail-help-link"));
            compare(browser.opened, [Spaces.appPasswordsUrl]);
        }

        function test_passwordEyeTooltips() {
            const dialog = open(linkComponent);
            const field = inDialog(dialog, "link-password");
            const eye = findChild(field, "revealButton");
            compare(eye.tooltip, "Mostrar senha");
            compare(field.input.echoMode, TextInput.Password);
            mouseClick(eye);
            compare(eye.tooltip, "Ocultar senha");
            compare(field.input.echoMode, TextInput.Normal);
        }

        function test_mailboxPasswordDialog() {
            const dialog = open(passwordComponent);
            const field = inDialog(dialog, "mailbox-password");
            tryVerify(() => field.input.activeFocus);
            // An empty field ignores the submit.
            keyClick(Qt.Key_Return);
            mouseClick(inDialog(dialog, "password-submit"));
            compare(fakeAccounts.calls.length, 0);
            field.input.forceActiveFocus();
            type("nova senha");
            keyClick(Qt.Key_Return);
            compare(fakeAccounts.calls, [["password", "ana.souza@gmail.com", "nova senha"]]);
            verify(!inDialog(dialog, "password-submit").enabled);
            verify(!inDialog(dialog, "password-cancel").enabled);
            fakeAccounts.answer(0, "Senha incorreta para esta caixa.");
            compare(inDialog(dialog, "mailbox-password").errorText, "Senha incorreta para esta caixa.");
            compare(inDialog(dialog, "mailbox-password").text, "nova senha");
            verify(inDialog(dialog, "password-submit").enabled);
            compare(findChild(inDialog(dialog, "mailbox-password"), "revealButton").tooltip, "Mostrar senha");
            mouseClick(inDialog(dialog, "password-submit"));
            fakeAccounts.answer(1, undefined);
            tryCompare(dialog, "visible", false);
        }
    }
}
