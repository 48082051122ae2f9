import QtQuick
import QtTest
import Kestrim.Ui

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: fieldComponent
        TextField {
            width: 300
            label: "Assunto"
        }
    }

    KitTestCase {
        name: "TextField"

        function test_errorReplacesSupportingText() {
            const field = createTemporaryObject(fieldComponent, root, { supportingText: "Obrigatório" });
            const supporting = findChild(field, "supportingText");
            compare(supporting.text, "Obrigatório");
            const heightWithSupport = field.height;

            field.errorText = "Informe um assunto.";
            verify(supporting.visible);
            compare(supporting.text, "Informe um assunto.");
            compare(supporting.color, field.Theme.error);
            compare(field.height, heightWithSupport, "no jump when the error replaces the help");

            field.errorText = "";
            compare(supporting.text, "Obrigatório");
        }

        function test_errorMakesRoomUnderTheField() {
            const field = createTemporaryObject(fieldComponent, root);
            const bare = field.height;
            verify(!findChild(field, "supportingText").visible);
            field.errorText = "Senha incorreta.";
            verify(findChild(field, "supportingText").visible);
            verify(field.height > bare);
        }

        function test_counterFollowsTypingAndStopsAtMaximum() {
            const field = createTemporaryObject(fieldComponent, root, { maximumLength: 5 });
            const counter = findChild(field, "counter");
            verify(counter.visible);
            compare(counter.text, "0/5");
            field.forceActiveFocus();
            keyClick(Qt.Key_A);
            keyClick(Qt.Key_B);
            keyClick(Qt.Key_C);
            compare(field.text, "abc");
            compare(counter.text, "3/5");
            for (let i = 0; i < 4; ++i)
                keyClick(Qt.Key_X);
            compare(field.text, "abcxx");
            compare(counter.text, "5/5");
        }

        function test_noCounterWithoutMaximum() {
            const field = createTemporaryObject(fieldComponent, root);
            verify(!findChild(field, "counter").visible);
        }

        function test_passwordHiddenUntilRevealed() {
            const field = createTemporaryObject(fieldComponent, root, { password: true, text: "segredo" });
            compare(field.input.echoMode, TextInput.Password);
            const reveal = findChild(field, "revealButton");
            verify(reveal && reveal.visible);
            compare(reveal.tooltip, "Mostrar senha");
            mouseClick(reveal);
            compare(field.input.echoMode, TextInput.Normal);
            compare(reveal.tooltip, "Esconder senha");
            mouseClick(reveal);
            compare(field.input.echoMode, TextInput.Password);
        }

        function test_revealTooltipsAreProperties() {
            const field = createTemporaryObject(fieldComponent, root,
                                                { password: true, revealTooltip: "Mostrar", concealTooltip: "Ocultar senha" });
            const reveal = findChild(field, "revealButton");
            compare(reveal.tooltip, "Mostrar");
            compare(reveal.Accessible.name, "Mostrar");
            field.revealed = true;
            compare(reveal.tooltip, "Ocultar senha");
        }

        function test_accessibleAsEditableText() {
            const field = createTemporaryObject(fieldComponent, root, { errorText: "Informe um assunto." });
            compare(field.input.Accessible.role, Accessible.EditableText);
            compare(field.input.Accessible.name, "Assunto");
            compare(field.input.Accessible.description, "Informe um assunto.");
            // A password field is known as one by its masked echo (the attached passwordEdit flag
            // would blank its name on the accessibility bus): its name stays.
            field.password = true;
            compare(field.input.echoMode, TextInput.Password);
            compare(field.input.Accessible.name, "Assunto");
            field.revealed = true;
            compare(field.input.echoMode, TextInput.Normal);
        }
    }
}
