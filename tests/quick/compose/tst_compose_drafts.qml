// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Ui
import Kestrim.Compose

// Kept drafts on the screens: the compose layer gives back its mailbox's parked draft and offers
// one left by an earlier run; the form reopens a kept draft at its cursor; the unsent-draft
// question answers with what was chosen.
Item {
    id: root
    width: 1200
    height: 800

    QtObject {
        id: fakeDrafts
        property var parked: ({})
        property var offers: []
        property var asked: []
        function takeParked(mailbox) {
            asked = asked.concat([mailbox])
            const draft = parked[mailbox]
            delete parked[mailbox]
            return draft
        }
        function nextOffer() { return offers.length > 0 ? offers.shift() : undefined }
    }
    FakeServices { id: fakeServices; drafts: fakeDrafts }

    SnackBarHost {
        id: snacks
        anchors.fill: parent
        autoHide: false
    }

    Component { id: hostComponent; FakeHost {} }
    Component {
        id: layerComponent
        ComposeLayer {
            anchors.fill: parent
            services: fakeServices
            accounts: ({ mailbox: "ana@kestrim.com.br" })
            snackHost: snacks
            mainWindowWidth: 1200
        }
    }
    Component {
        id: formComponent
        ComposeForm {
            width: 560
            height: 600
        }
    }
    Component { id: composeComponent; FakeCompose {} }
    Component { id: dialogComponent; UnsentDraftDialog {} }

    TestCase {
        name: "ComposeDrafts"
        when: windowShown

        function init() {
            fakeDrafts.parked = {}
            fakeDrafts.offers = []
            fakeDrafts.asked = []
            snacks.clear()
        }

        function test_theParkedDraftComesBackWithItsMailbox() {
            const kept = { mode: "newMessage", text: "Escrito antes", subject: "Volta" }
            fakeDrafts.parked = { "ana@kestrim.com.br": kept }
            fakeDrafts.offers = [{ mode: "newMessage", text: "Outro" }]
            const host = createTemporaryObject(hostComponent, root)
            createTemporaryObject(layerComponent, root, { host: host })
            tryVerify(() => host.isOpen)
            compare(fakeDrafts.asked, ["ana@kestrim.com.br"])
            compare(host.draft, kept)
            // Given back, so nothing is offered over it.
            compare(snacks.currentText, "")
        }

        function test_aLeftDraftIsOfferedAndOpens() {
            const left = { mode: "newMessage", text: "De ontem" }
            fakeDrafts.offers = [left]
            const host = createTemporaryObject(hostComponent, root)
            createTemporaryObject(layerComponent, root, { host: host })
            tryCompare(snacks, "currentText", "Rascunho recuperado")
            const action = findChild(snacks, "snackBarAction")
            compare(action.text, "Abrir")
            verify(!host.isOpen)
            // The bar may still be sliding in; its button's press is what matters here.
            action.clicked()
            tryVerify(() => host.isOpen)
            compare(host.draft, left)
        }

        function test_composingDismissesTheOffer() {
            fakeDrafts.offers = [{ mode: "newMessage", text: "De ontem" }]
            const host = createTemporaryObject(hostComponent, root)
            const layer = createTemporaryObject(layerComponent, root, { host: host })
            tryCompare(snacks, "currentText", "Rascunho recuperado")
            layer.startCompose(undefined)
            tryCompare(snacks, "currentText", "")
            // The next one waits for the window to close.
            fakeDrafts.offers = [{ mode: "newMessage", text: "Mais um" }]
            host.dismiss()
            tryCompare(snacks, "currentText", "Rascunho recuperado")
        }

        function test_aKeptDraftReopensAtItsCursor() {
            const compose = createTemporaryObject(composeComponent, root, {
                draftText: "Primeira linha\nSegunda", openingCursor: 9 })
            const form = createTemporaryObject(formComponent, root, { compose: compose })
            tryVerify(() => form.bodyEdit.activeFocus)
            compare(form.bodyEdit.cursorPosition, 9)
            keyClick(Qt.Key_End)
            compare(compose.cursor, form.bodyEdit.text.indexOf("\n"))
        }

        function test_theQuestionAnswers_data() {
            return [
                { tag: "discard", button: "unsent-discard", answer: "discard" },
                { tag: "cancel", button: "unsent-cancel", answer: "cancel" },
                { tag: "keep", button: "unsent-keep", answer: "keep" },
                { tag: "escape", button: "", answer: "cancel" }
            ]
        }
        function test_theQuestionAnswers(data) {
            const dialog = createTemporaryObject(dialogComponent, root, { reason: "close" })
            const answers = []
            dialog.answered.connect((reason, answer) => answers.push([reason, answer]))
            dialog.open()
            tryVerify(() => dialog.opened)
            compare(dialog.title, "Há um rascunho não enviado.")
            compare(findChild(dialog, "unsent-discard").text, "Descartar")
            compare(findChild(dialog, "unsent-cancel").text, "Cancelar")
            compare(findChild(dialog, "unsent-keep").text, "Guardar e sair")
            if (data.button !== "")
                mouseClick(findChild(dialog, data.button))
            else
                keyClick(Qt.Key_Escape)
            tryVerify(() => !dialog.visible)
            tryCompare(answers, "length", 1)
            compare(answers[0], ["close", data.answer])
        }
    }
}
