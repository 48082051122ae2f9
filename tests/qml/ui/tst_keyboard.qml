import QtQuick
import QtTest
import Kestrim.Ui

// The kit from the keyboard alone: Tab order, activation with Space and Enter, the focus ring, and
// dialogs and menus that keep the focus inside while open and give it back when they close.
Item {
    id: root
    width: 640
    height: 480

    Component {
        id: formComponent
        Column {
            property alias email: email
            property alias password: password
            property alias submit: submit
            property alias star: star
            property alias check: check
            property alias toggle: toggle
            property alias chip: chip
            property alias row: row
            spacing: 4
            TextField { id: email; label: "E-mail" }
            TextField { id: password; label: "Senha"; password: true }
            FilledButton { id: submit; text: "Entrar" }
            IconButton { id: star; icon.name: "star"; tooltip: "Marcar com estrela" }
            CheckBox { id: check; text: "Lembrar" }
            Switch { id: toggle; tooltip: "Avisos" }
            FilterChip { id: chip; text: "Não lidas" }
            ListRow { id: row; width: 300; title: "Caixa de entrada" }
        }
    }

    Component {
        id: activationComponent
        Item {
            id: holder
            property int clicks: 0
            property Item control: loader.item
            property alias source: loader.sourceComponent
            width: 300
            height: 60
            Loader { id: loader }
            Connections {
                target: loader.item
                function onClicked() { holder.clicks += 1 }
            }
        }
    }
    Component { id: filledButton; FilledButton { text: "Enviar" } }
    Component { id: textButton; TextButton { text: "Cancelar" } }
    Component { id: iconButton; IconButton { icon.name: "star"; tooltip: "Dar estrela" } }
    Component { id: fab; Fab { icon.name: "edit"; text: "Escrever" } }
    Component { id: chip; SuggestionChip { text: "Sugestão" } }
    Component { id: listRow; ListRow { width: 300; title: "Entrada" } }
    Component { id: pageTab; PageTab { width: 120; name: "Principal" } }

    Component {
        id: dialogComponent
        Item {
            property alias opener: opener
            property alias dialog: dialog
            anchors.fill: parent
            Button { id: opener; text: "Abrir"; onClicked: dialog.open() }
            Dialog {
                id: dialog
                title: "Renomear espaço"
                TextField { objectName: "name"; label: "Nome"; width: 300 }
                actions: [
                    TextButton { objectName: "cancel"; text: "Cancelar"; onClicked: dialog.close() },
                    TextButton { objectName: "save"; text: "Salvar" }
                ]
            }
        }
    }

    Component {
        id: menuComponent
        Item {
            property alias opener: opener
            property alias menu: menu
            property string chosen: ""
            anchors.fill: parent
            IconButton { id: opener; icon.name: "more_vert"; tooltip: "Mais"; onClicked: menu.open() }
            Menu {
                id: menu
                y: opener.height
                MenuItem { text: "Marcar como lida"; onTriggered: chosen = text }
                MenuItem { text: "Mover para"; onTriggered: chosen = text }
            }
        }
    }

    KitTestCase {
        name: "Keyboard"

        function test_tabOrderFollowsTheLayout() {
            const form = createTemporaryObject(formComponent, root);
            form.email.forceActiveFocus(Qt.TabFocusReason);
            verify(form.email.input.activeFocus);
            // The password's eye button stays out of the order.
            const expected = [form.password, form.submit, form.star, form.check, form.toggle, form.chip, form.row];
            for (const control of expected) {
                keyClick(Qt.Key_Tab);
                verify(control.activeFocus, "Tab reaches " + (control.label || control.text || control.tooltip || control.title));
            }
            keyClick(Qt.Key_Tab, Qt.ShiftModifier);
            verify(form.chip.activeFocus, "Shift+Tab goes back");
        }

        function test_focusRingOnlyFromTheKeyboard() {
            const form = createTemporaryObject(formComponent, root);
            const ring = findChild(form.submit, "focusRing");
            verify(ring);
            verify(!ring.visible);
            mouseClick(form.submit);
            verify(!ring.visible, "a click shows no ring");
            form.password.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Tab);
            verify(form.submit.activeFocus);
            verify(ring.visible, "Tab shows the ring");
            compare(ring.border.width, 3);
            compare(ring.border.color, Theme.secondary);
        }

        function test_spaceAndEnterActivate_data() {
            return [
                { tag: "filled button", source: filledButton },
                { tag: "text button", source: textButton },
                { tag: "icon button", source: iconButton },
                { tag: "floating action button", source: fab },
                { tag: "chip", source: chip },
                { tag: "list row", source: listRow },
                { tag: "page tab", source: pageTab }
            ];
        }

        function test_spaceAndEnterActivate(data) {
            const holder = createTemporaryObject(activationComponent, root, { source: data.source });
            tryVerify(() => holder.control !== null);
            holder.control.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Space);
            compare(holder.clicks, 1, "Space");
            keyClick(Qt.Key_Return);
            compare(holder.clicks, 2, "Return");
            keyClick(Qt.Key_Enter);
            compare(holder.clicks, 3, "Enter on the keypad");
        }

        function test_spaceTogglesChecks() {
            const form = createTemporaryObject(formComponent, root);
            form.check.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Space);
            verify(form.check.checked);
            form.toggle.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Space);
            verify(form.toggle.checked);
        }

        function test_dialogKeepsFocusAndGivesItBack() {
            const holder = createTemporaryObject(dialogComponent, root);
            holder.opener.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Space);
            tryVerify(() => holder.dialog.opened);
            const field = findChild(holder.dialog.contentItem, "name");
            const cancel = findChild(holder.dialog.footer, "cancel");
            const save = findChild(holder.dialog.footer, "save");
            // Tab cycles through the dialog's controls and never reaches the page behind it.
            field.forceActiveFocus(Qt.TabFocusReason);
            const seen = [];
            for (let i = 0; i < 6; ++i) {
                keyClick(Qt.Key_Tab);
                verify(!holder.opener.activeFocus, "the page behind the dialog stays out of reach");
                seen.push(field.activeFocus ? "field" : cancel.activeFocus ? "cancel" : save.activeFocus ? "save" : "other");
            }
            verify(seen.indexOf("cancel") >= 0 && seen.indexOf("save") >= 0 && seen.indexOf("field") >= 0, seen.join(","));

            keyClick(Qt.Key_Escape);
            tryVerify(() => !holder.dialog.visible);
            tryVerify(() => holder.opener.activeFocus, 2000, "focus returns to the button that opened the dialog");
        }

        function test_dialogClosedByItsButtonGivesFocusBack() {
            const holder = createTemporaryObject(dialogComponent, root);
            holder.opener.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Return);
            tryVerify(() => holder.dialog.opened);
            const cancel = findChild(holder.dialog.footer, "cancel");
            cancel.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Space);
            tryVerify(() => !holder.dialog.visible);
            tryVerify(() => holder.opener.activeFocus, 2000);
        }

        function test_menuByKeyboardGivesFocusBack() {
            const holder = createTemporaryObject(menuComponent, root);
            holder.opener.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Space);
            tryVerify(() => holder.menu.opened);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Return);
            compare(holder.chosen, "Mover para");
            tryVerify(() => !holder.menu.visible);
            tryVerify(() => holder.opener.activeFocus, 2000, "focus returns to the menu's button");

            keyClick(Qt.Key_Space);
            tryVerify(() => holder.menu.opened);
            keyClick(Qt.Key_Escape);
            tryVerify(() => !holder.menu.visible);
            tryVerify(() => holder.opener.activeFocus, 2000, "and after Escape");
        }
    }
}
