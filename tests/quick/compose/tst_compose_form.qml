// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Ui
import Kestrim.Compose

Item {
    id: root
    width: 700
    height: 700

    Component { id: composeComponent; FakeCompose {} }
    Component {
        id: formComponent
        ComposeForm {
            anchors.fill: parent
        }
    }

    SignalSpy { id: discardSpy; signalName: "discardRequested" }
    SignalSpy { id: fromSpy; signalName: "fromChanged" }

    TestCase {
        name: "ComposeForm"
        when: windowShown

        function makeForm(properties) {
            const compose = createTemporaryObject(composeComponent, root, properties || {})
            const form = createTemporaryObject(formComponent, root, { compose: compose })
            verify(form)
            waitForRendering(form)
            // A new message starts in "Para"; wait for that before typing elsewhere.
            if (compose.mode === "newMessage")
                tryVerify(() => to(form).activeFocus)
            return form
        }
        function to(form) { return findChild(form, "recipient-to") }
        function typeText(text) {
            for (const ch of text)
                keyClick(ch)
        }

        function test_commitOnEachSeparator_data() {
            return [
                { tag: "comma", finish: "," },
                { tag: "semicolon", finish: ";" },
                { tag: "enter", finish: "enter" },
                { tag: "leaving the input", finish: "subject" },
            ]
        }
        function test_commitOnEachSeparator(data) {
            const form = makeForm()
            const input = to(form)
            tryVerify(() => input.activeFocus)
            typeText("ana@kestrim.com.br")
            if (data.finish === "enter")
                keyClick(Qt.Key_Return)
            else if (data.finish === "subject")
                mouseClick(form.subjectInput)
            else
                keyClick(data.finish)
            compare(form.compose.toRecipients.length, 1)
            compare(form.compose.toRecipients[0].email, "ana@kestrim.com.br")
            compare(input.text, "")
            const chip = findChild(form, "recipient-chip")
            verify(chip)
            compare(chip.text, "ana@kestrim.com.br")
            compare(chip.tooltip, "ana@kestrim.com.br")
            // Enter keeps the cursor where it was; leaving the input does not bring it back.
            compare(input.activeFocus, data.finish !== "subject")
        }

        function test_secondAddressCommittedWhenLeaving() {
            const form = makeForm()
            typeText("a@x.com,b@x.com")
            mouseClick(form.subjectInput)
            compare(form.compose.toRecipients.length, 2)
            tryVerify(() => findChildren(form, "recipient-chip").length === 2)
        }

        function findChildren(item, name) {
            let found = []
            if (item.objectName === name)
                found.push(item)
            for (const child of Array.from(item.children))
                found = found.concat(findChildren(child, name))
            return found
        }

        function test_invalidPieceStaysWithoutItsSeparator() {
            const form = makeForm()
            const input = to(form)
            tryVerify(() => input.activeFocus)
            typeText("fulano;")
            compare(form.compose.toRecipients.length, 0)
            compare(input.text, "fulano")
            compare(input.cursorPosition, 6)
        }

        function test_pastingSeveralAddressesMakesSeveralChips() {
            const form = makeForm()
            to(form).text = "a@x.com; b@x.com;c@x.com"
            compare(form.compose.toRecipients.map(a => a.email), ["a@x.com", "b@x.com", "c@x.com"])
            compare(to(form).text, "")
        }

        function test_pendingTextFromTheHolderReplacesTheInput() {
            const form = makeForm()
            form.compose.pendingTo = "x, y"
            compare(to(form).text, "x, y")
            compare(to(form).cursorPosition, 4)
        }

        function test_backspaceOnEmptyInputRemovesTheLastChip() {
            const form = makeForm({ toRecipients: [{ name: "Ana", email: "ana@x.com" }, { name: "", email: "bia@x.com" }] })
            const input = to(form)
            tryVerify(() => input.activeFocus)
            keyClick("z")
            keyClick(Qt.Key_Backspace)   // removes the letter only
            compare(form.compose.toRecipients.length, 2)
            keyClick(Qt.Key_Backspace)
            compare(form.compose.toRecipients.map(a => a.email), ["ana@x.com"])
            keyClick(Qt.Key_Backspace)
            compare(form.compose.toRecipients.length, 0)
        }

        function test_chipReachedByTabAndRemovedByKey() {
            const form = makeForm({ toRecipients: [{ name: "Ana", email: "ana@x.com" }] })
            const chip = findChild(form, "recipient-chip")
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            verify(chip.activeFocus)
            keyClick(Qt.Key_Delete)
            compare(form.compose.toRecipients.length, 0)
            verify(to(form).activeFocus)
        }

        function test_chipShowsNameOrEmailAndRemoves() {
            const form = makeForm({ toRecipients: [{ name: "Ana Souza", email: "ana@x.com" }] })
            const chip = findChild(form, "recipient-chip")
            compare(chip.text, "Ana Souza")
            compare(chip.tooltip, "ana@x.com")
            chip.removeClicked()
            compare(form.compose.callsNamed("removeRecipientFrom"), [["removeRecipientFrom", "to", "Ana Souza", "ana@x.com"]])
        }

        function test_inputWidthFollowsItsText() {
            const form = makeForm()
            const input = to(form)
            compare(input.width, 160)
            input.text = "a-rather-long-address-that-needs-room@example.com"
            verify(input.width > 160)
            input.text = new Array(80).join("wide ")
            const field = input.parent   // the recipient area
            compare(input.width, field.width)
        }

        function test_suggestionsAskedAtEveryChangeAndShownForTheCurrentText() {
            const form = makeForm()
            const input = to(form)
            tryVerify(() => input.activeFocus)
            typeText("an")
            compare(form.compose.callsNamed("requestSuggestions").map(c => c[2]), ["a", "an"])
            const popup = findChild(form, "suggestions-to")
            // A late answer for an older text is not shown.
            form.compose.suggestionsReady("to", "a", [{ name: "Zé", email: "ze@x.com" }])
            verify(!popup.visible)
            form.compose.suggestionsReady("to", "an", [{ name: "Ana", email: "ana@x.com" }, { name: "", email: "anita@x.com" }])
            tryVerify(() => popup.visible)
            compare(popup.count, 2)
            // Under two characters the list goes away.
            keyClick(Qt.Key_Backspace)
            verify(!popup.visible)
        }

        function test_suggestionChosenByKeyboard() {
            const form = makeForm()
            const input = to(form)
            tryVerify(() => input.activeFocus)
            typeText("an")
            form.compose.suggestionsReady("to", "an", [{ name: "Ana", email: "ana@x.com" }, { name: "", email: "anita@x.com" }])
            const popup = findChild(form, "suggestions-to")
            tryVerify(() => popup.visible)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(form.compose.callsNamed("addRecipientTo"), [["addRecipientTo", "to", "", "anita@x.com"]])
            compare(input.text, "")
            verify(input.activeFocus)
            verify(!popup.visible)
        }

        function test_enterWithoutAHighlightCommitsTheTypedText() {
            const form = makeForm()
            const input = to(form)
            tryVerify(() => input.activeFocus)
            typeText("an")
            form.compose.suggestionsReady("to", "an", [{ name: "Ana", email: "ana@x.com" }])
            keyClick(Qt.Key_Return)
            compare(form.compose.callsNamed("addRecipientTo").length, 0)
            compare(form.compose.callsNamed("commitField").length, 1)
            compare(input.text, "an")
        }

        function test_suggestionChosenByMouse() {
            const form = makeForm()
            const input = to(form)
            tryVerify(() => input.activeFocus)
            typeText("an")
            form.compose.suggestionsReady("to", "an", [{ name: "Ana", email: "ana@x.com" }])
            const popup = findChild(form, "suggestions-to")
            tryVerify(() => popup.visible && popup.opened)
            const list = popup.contentItem
            tryVerify(() => list.itemAtIndex(0) !== null)
            mouseClick(list.itemAtIndex(0))
            compare(form.compose.callsNamed("addRecipientTo"), [["addRecipientTo", "to", "Ana", "ana@x.com"]])
            verify(input.activeFocus)
            compare(input.text, "")
        }

        function test_senderLine_data() {
            return [
                { tag: "one mailbox: text", props: { from: "eu@x.com", mailboxes: ["eu@x.com"], canChangeFrom: false }, line: true, dropDown: false },
                { tag: "two mailboxes: drop-down", props: { from: "eu@x.com", mailboxes: ["eu@x.com", "eu@y.com"], canChangeFrom: true }, line: true, dropDown: true },
                { tag: "no sender: no line", props: { from: "" }, line: false, dropDown: false },
            ]
        }
        function test_senderLine(data) {
            const form = makeForm(data.props)
            const text = findChild(form, "compose-from-text")
            const dropDown = findChild(form, "compose-from")
            compare(text.parent.visible, data.line)
            compare(dropDown.visible, data.dropDown)
            compare(text.visible, data.line && !data.dropDown)
            if (data.dropDown) {
                compare(dropDown.displayText, "eu@x.com")
                fromSpy.target = form.compose
                fromSpy.clear()
                dropDown.activated(1)
                compare(fromSpy.count, 1)
            } else if (data.line) {
                compare(text.text, "eu@x.com")
            }
        }

        function test_ccBccButtonShowsTheFieldsAndGoes() {
            const form = makeForm()
            verify(!findChild(form, "recipient-cc").parent.parent.visible)
            const button = findChild(form, "compose-show-cc")
            compare(button.text, "Cc Cco")
            mouseClick(button)
            verify(findChild(form, "recipient-cc").parent.parent.visible)
            verify(findChild(form, "recipient-bcc").parent.parent.visible)
            tryVerify(() => findChild(form, "compose-show-cc") === null)
        }

        function test_whileSendingButtonsAreOff() {
            const form = makeForm()
            const send = findChild(form, "compose-send")
            const attach = findChild(form, "compose-attach")
            const discard = findChild(form, "compose-discard")
            compare(send.text, "Enviar")
            form.compose.sending = true
            verify(!send.enabled && !attach.enabled && !discard.enabled)
            verify(send.busy)
            compare(send.busyText, "Enviando")
            form.compose.sending = false
            form.compose.error = "Sem conexão com o servidor."
            verify(send.enabled && attach.enabled && discard.enabled)
            const banner = findChild(form, "compose-error")
            verify(banner.visible)
            verify(banner.y + banner.height <= send.parent.y)
        }

        function test_buttonsAndCommandsCallTheHolder_data() {
            return [{ tag: "buttons", commands: false }, { tag: "palette commands", commands: true }]
        }

        function test_buttonsAndCommandsCallTheHolder(data) {
            const form = makeForm()
            const act = name => data.commands ? Commands.run(Commands.commands.find(c => c.commandId === name))
                                              : mouseClick(findChild(form, name))
            act("compose-send")
            act("compose-attach")
            discardSpy.target = form
            discardSpy.clear()
            act("compose-discard")
            compare(discardSpy.count, 1)
            compare(form.compose.callsNamed("startSend").length, 1)
            compare(form.compose.callsNamed("startAddAttachments").length, 1)
            // While it sends, the palette offers none of them.
            form.compose.sending = true
            verify(!Commands.commands.some(c => c.commandId.startsWith("compose-") && Commands.offered(c)))
        }

        function test_ctrlEnterSendsFromTheBody() {
            const form = makeForm()
            form.bodyEdit.forceActiveFocus()
            typeText("oi")
            keyClick(Qt.Key_Return, Qt.ControlModifier)
            compare(form.compose.callsNamed("startSend").length, 1)
            compare(form.bodyEdit.text, "oi")
        }

        function test_replyPutsTheCursorAtTheStartOfTheBody_data() {
            return [
                { tag: "reply", mode: "reply", focused: true },
                { tag: "reply all", mode: "replyAll", focused: true },
                { tag: "forward", mode: "forward", focused: false },
            ]
        }
        function test_replyPutsTheCursorAtTheStartOfTheBody(data) {
            const form = makeForm({ mode: data.mode, draftText: "\n\nEm 1/2/2024, Ana escreveu:\n> oi", draftSubject: "Re: oi" })
            const body = form.bodyEdit
            compare(body.cursorPosition, 0)
            compare(form.subjectInput.text, "Re: oi")
            if (data.focused)
                tryVerify(() => body.activeFocus)
            else
                verify(!body.activeFocus && !to(form).activeFocus)
            // Filling the editors is not an edit.
            compare(form.compose.callsNamed("textChanged").length, 0)
            compare(form.compose.callsNamed("subjectChanged").length, 0)
        }

        function test_bodyIsTenLinesAtLeastAndGrows() {
            const form = makeForm()
            const body = form.bodyEdit
            const empty = body.height
            verify(empty >= 10 * body.font.pixelSize)
            body.text = new Array(40).join("linha\n")
            verify(body.height > empty)
            compare(form.compose.currentText, body.text)
        }

        function test_attachmentStrip() {
            const form = makeForm({
                forwardedAttachments: ["contrato.pdf"],
                attachments: [{ filename: "foto.png", sizeLabel: "2 KB" }, { filename: "nota.txt", sizeLabel: "1023 B" }]
            })
            const strip = findChild(form, "compose-attachments")
            verify(strip.visible)
            const forwarded = findChild(strip, "forwarded-attachment")
            compare(forwarded.text, "contrato.pdf")
            compare(forwarded.tooltip, "Anexo da mensagem original")
            verify(!forwarded.removable)
            // Forwarded names come first.
            const chips = Array.from(strip.children).filter(c => c.objectName === "attachment" || c.objectName === "forwarded-attachment")
            compare(chips.map(c => c.text), ["contrato.pdf", "foto.png (2 KB)", "nota.txt (1023 B)"])
            chips[2].removeClicked()
            compare(form.compose.callsNamed("removeAttachment"), [["removeAttachment", 1]])
        }

        function test_noStripWithoutFiles() {
            const form = makeForm()
            verify(!findChild(form, "compose-attachments").visible)
        }
    }
}
