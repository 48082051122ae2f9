// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Ui
import Kestrim.Mail

Item {
    id: root
    width: 900
    height: 700

    // Stands in for the message holder: the test sets its fields and announces the change.
    Component {
        id: fakeMessageComponent
        QtObject {
            property string folder
            property var uid
            property bool loading: true
            property bool failed: false
            property string error: ""
            property var message: ({})
            property var attachments: []
            property int blockedImages: 0
            property string senderAddress: ""
            property var notice: ({})
            property bool closed: false
            property var calls: []
            signal stateChanged()
            // Like a new state record: "loading" changes last, so no view sees a half-made state.
            function set(fields) {
                for (const key in fields) {
                    if (key !== "loading")
                        this[key] = fields[key]
                }
                if (fields.loading !== undefined)
                    loading = fields.loading
                stateChanged()
            }
            function startLoad() { calls.push(["load"]) }
            function startShowImages() { calls.push(["showImages"]) }
            function startTrustSender(sender) { calls.push(["trust", sender]) }
            function startDownload(attachment) { calls.push(["download", attachment.index]) }
            function openImage(attachment) { calls.push(["openImage", attachment.index]); return null }
            function draftFor(mode, me) { return { mode: mode, me: me } }
            function close() {
                closed = true
                fakeScope.closedUids.push(uid)
            }
        }
    }

    QtObject {
        id: fakeScope
        property string address: "ana@kestrim.com.br"
        property string ownAddress: address
        property var made: []
        property var closedUids: []
        function createMessage(owner, folder, uid) {
            const cubit = fakeMessageComponent.createObject(owner, { folder: folder, uid: uid })
            made.push(cubit)
            return cubit
        }
    }

    QtObject {
        id: fakeServices
        property var opened: []
        property var external: []
        function openSavedFile(path) { opened.push(path); return true }
        function openExternal(url) { external.push(String(url)); return true }
    }

    // A request the test answers: one answer per request, heard by every callback waiting on it.
    function pending(list) {
        const waiting = [];
        list.push(message => waiting.forEach(callback => callback(message)));
        return { then: function (owner, callback) { waiting.push(callback) } }
    }

    QtObject {
        id: fakeMailbox
        property var current: ({ name: "INBOX", role: "inbox", label: "Entrada" })
        property var selected: ({ uid: 7, seen: true, flagged: false })
        property var category: ({})
        property var visibleTabs: []
        property var applied: []
        property var moved: []
        property var answers: []
        function requestApply(action, to, uids) {
            applied.push([action, to, uids])
            return root.pending(answers)
        }
        function requestMoveSender(sender, tab) {
            moved.push([sender, tab])
            return root.pending(answers)
        }
    }

    property var composed: []

    Component {
        id: viewComponent
        MessageView {
            anchors.fill: parent
            scope: fakeScope
            folder: "INBOX"
            uid: 7
            services: fakeServices
            snackHost: snacks
            startCompose: function (draft) { root.composed.push(draft) }
        }
    }

    SnackBarHost {
        id: snacks
        anchors.fill: parent
        autoHide: false
    }

    SignalSpy { id: closeSpy; signalName: "closeRequested" }
    SignalSpy { id: backSpy; signalName: "back" }

    function sample(fields) {
        const m = {
            uid: 7, folder: "INBOX", subject: "Fatura de março",
            from: [{ name: "Loja Azul", email: "contato@lojaazul.com.br", display: "Loja Azul" }],
            to: [{ name: "", email: "ana@kestrim.com.br", display: "ana@kestrim.com.br" },
                 { name: "Bia", email: "bia@x.com", display: "Bia" }],
            cc: [], replyTo: [], date: new Date(2025, 2, 7, 9, 30),
            text: "", html: "<p>Olá <a href=\"https://lojaazul.com.br\">loja</a></p>",
            remoteImages: 0, imagesShown: false, attachments: []
        }
        for (const key in fields)
            m[key] = fields[key]
        return m
    }

    TestCase {
        name: "MessageView"
        when: windowShown

        function init() {
            fakeScope.made = []
            fakeScope.closedUids = []
            fakeServices.opened = []
            fakeServices.external = []
            fakeMailbox.applied = []
            fakeMailbox.moved = []
            fakeMailbox.answers = []
            fakeMailbox.current = { name: "INBOX", role: "inbox", label: "Entrada" }
            fakeMailbox.selected = { uid: 7, seen: true, flagged: false }
            fakeMailbox.category = {}
            fakeMailbox.visibleTabs = []
            root.composed = []
            snacks.clear()
            closeSpy.clear()
            backSpy.clear()
        }

        function makeView(properties) {
            const view = createTemporaryObject(viewComponent, root, properties || {})
            verify(view)
            closeSpy.target = view
            backSpy.target = view
            compare(fakeScope.made.length, 1)
            return view
        }

        // A view showing `message`, with the holder's derived fields given or taken from it.
        function shown(message, holderFields, properties) {
            const view = makeView(properties)
            const fields = {
                loading: false, failed: false, message: message,
                attachments: (message.attachments || []).filter(a => !a.inline),
                senderAddress: message.from.length > 0 ? message.from[0].email : "",
                blockedImages: message.imagesShown ? 0 : message.remoteImages
            }
            for (const key in holderFields)
                fields[key] = holderFields[key]
            fakeScope.made[0].set(fields)
            tryVerify(() => findChild(view, "message-scroll") !== null)
            return view
        }

        function visibleChild(view, name) {
            const item = findChild(view, name)
            return item !== null && item.visible
        }

        function test_loadsAtOnceAndShowsProgressThenTheErrorWithRetry() {
            const view = makeView()
            const cubit = fakeScope.made[0]
            compare(cubit.folder, "INBOX")
            compare(cubit.uid, 7)
            compare(cubit.calls, [["load"]])
            verify(visibleChild(view, "message-loading"))
            cubit.set({ loading: false, failed: true, error: "Sem conexão com o servidor." })
            verify(!visibleChild(view, "message-loading"))
            compare(findChild(view, "message-error-text").text, "Sem conexão com o servidor.")
            compare(findChild(view, "message-scroll"), null)
            mouseClick(findChild(view, "message-retry"))
            compare(cubit.calls, [["load"], ["load"]])
        }

        function test_sections_data() {
            return [
                { tag: "html with blocked images and a sender",
                  message: sample({ remoteImages: 3 }),
                  paper: true, banner: "3 imagens externas bloqueadas para proteger sua privacidade.",
                  trust: "Sempre mostrar de contato@lojaazul.com.br", sender: "Loja Azul", avatar: "L",
                  address: true, subject: "Fatura de março" },
                { tag: "one blocked image",
                  message: sample({ remoteImages: 1 }),
                  paper: true, banner: "1 imagem externa bloqueada para proteger sua privacidade.",
                  trust: "Sempre mostrar de contato@lojaazul.com.br", sender: "Loja Azul", avatar: "L",
                  address: true, subject: "Fatura de março" },
                { tag: "images already shown",
                  message: sample({ remoteImages: 3, imagesShown: true }),
                  paper: true, banner: "", sender: "Loja Azul", avatar: "L", address: true, subject: "Fatura de março" },
                { tag: "no sender, no subject",
                  message: sample({ from: [], subject: "", remoteImages: 2 }),
                  paper: true, banner: "2 imagens externas bloqueadas para proteger sua privacidade.", trust: "",
                  sender: "(sem remetente)", avatar: "?", address: false, subject: "(sem assunto)" },
                { tag: "sender without a name",
                  message: sample({ from: [{ name: "", email: "x@y.com", display: "x@y.com" }] }),
                  paper: true, banner: "", sender: "x@y.com", avatar: "X", address: false, subject: "Fatura de março" },
                { tag: "plain text",
                  message: sample({ html: "", text: "Bom dia,\nsegue a fatura." }),
                  paper: false, plain: "Bom dia,\nsegue a fatura.", banner: "", sender: "Loja Azul", avatar: "L",
                  address: true, subject: "Fatura de março" },
                { tag: "no body at all",
                  message: sample({ html: "", text: "" }),
                  paper: false, empty: true, banner: "", sender: "Loja Azul", avatar: "L", address: true,
                  subject: "Fatura de março" },
            ]
        }

        function test_sections(data) {
            const view = shown(data.message)
            compare(findChild(view, "message-subject").text, data.subject)
            compare(findChild(view, "sender-name").text, data.sender)
            compare(findChild(view, "sender-avatar").initial, data.avatar)
            compare(visibleChild(view, "sender-address"), data.address)
            compare(findChild(view, "to-line").text, "Para: ana@kestrim.com.br, Bia")
            verify(!visibleChild(view, "cc-line"))
            compare(visibleChild(view, "email-paper"), data.paper)
            compare(findChild(view, "html-body") !== null, data.paper)
            if (data.plain)
                compare(findChild(view, "plain-body").text, data.plain)
            compare(findChild(view, "no-text") !== null, !!data.empty)
            if (data.empty)
                compare(findChild(view, "no-text").text, "(mensagem sem texto)")
            compare(visibleChild(view, "images-blocked"), data.banner !== "")
            if (data.banner !== "") {
                compare(findChild(view, "images-blocked-text").text, data.banner)
                compare(visibleChild(view, "trust-images"), data.trust !== "")
                if (data.trust !== "")
                    compare(findChild(view, "trust-images").text, data.trust)
            }
            verify(!visibleChild(view, "attachments"))
            verify(visibleChild(view, "reply-button"))
        }

        function test_ccLineAndAttachmentChips() {
            const view = shown(sample({
                cc: [{ name: "Caio", email: "caio@x.com", display: "Caio" }, { name: "", email: "d@x.com", display: "d@x.com" }],
                attachments: [
                    { index: 0, filename: "fatura.pdf", isImage: false, inline: false, sizeLabel: "2 KB" },
                    { index: 1, filename: "logo.png", isImage: true, inline: true, sizeLabel: "1 KB" },
                    { index: 2, filename: "foto.jpg", isImage: true, inline: false, sizeLabel: "1.5 MB" }]
            }))
            compare(findChild(view, "cc-line").text, "Cc: Caio, d@x.com")
            verify(visibleChild(view, "attachments"))
            const pdf = findChild(view, "attachment-0")
            const photo = findChild(view, "attachment-2")
            compare(findChild(view, "attachment-1"), null)
            compare(pdf.text, "fatura.pdf (2 KB)")
            compare(pdf.icon.name, "attach_file")
            compare(pdf.tooltip, "Baixar")
            compare(photo.text, "foto.jpg (1.5 MB)")
            compare(photo.icon.name, "image")
            compare(photo.tooltip, "Ver imagem")
            const cubit = fakeScope.made[0]
            tryVerify(() => photo.x !== pdf.x || photo.y !== pdf.y)
            mouseClick(pdf)
            mouseClick(photo)
            compare(cubit.calls.slice(1), [["download", 0], ["openImage", 2]])
        }

        function test_showImagesKeepsTheMessageAndTrustAsksForTheSender() {
            const view = shown(sample({ remoteImages: 2 }))
            const cubit = fakeScope.made[0]
            mouseClick(findChild(view, "show-images"))
            mouseClick(findChild(view, "trust-images"))
            compare(cubit.calls.slice(1), [["showImages"], ["trust", "contato@lojaazul.com.br"]])
            verify(!visibleChild(view, "message-loading"))
            verify(findChild(view, "message-scroll") !== null)
        }

        function test_paperIsRoundedOnlyInADarkTheme() {
            const view = shown(sample())
            const paper = findChild(view, "email-paper")
            compare(paper.radius, 0)
            compare(paper.padding, 0)
            compare(String(paper.color), "#ffffff")
            root.Theme.brightness = Theme.Dark
            compare(paper.radius, 12)
            compare(paper.padding, 16)
            compare(String(paper.color), "#ffffff")
            verify(!paper.Theme.dark)
            root.Theme.brightness = Theme.Light
        }

        function test_noticesAreToldInOrderAndASavedFileCanBeOpened() {
            const view = shown(sample())
            const cubit = fakeScope.made[0]
            cubit.set({ notice: { id: 1, text: "Baixando nota.pdf", path: undefined } })
            cubit.set({ notice: { id: 2, text: "Salvo em /home/ana/Downloads/fatura.pdf", path: "/home/ana/Downloads/fatura.pdf" } })
            // The same text again is a new notice.
            cubit.set({ notice: { id: 3, text: "Salvo em /home/ana/Downloads/fatura.pdf", path: "/home/ana/Downloads/fatura.pdf" } })
            // A state change that keeps the notice tells nothing new.
            cubit.set({ blockedImages: 0 })
            compare(snacks.currentText, "Baixando nota.pdf")
            compare(snacks.current.action, "")
            compare(snacks.pendingCount, 2)
            snacks.dismiss()
            compare(snacks.currentText, "Salvo em /home/ana/Downloads/fatura.pdf")
            compare(snacks.current.action, "Abrir")
            verify(snacks.current.persistent)
            findChild(snacks, "snackBar").actionClicked()
            compare(fakeServices.opened, ["/home/ana/Downloads/fatura.pdf"])
            compare(snacks.currentText, "Salvo em /home/ana/Downloads/fatura.pdf")
            compare(snacks.pendingCount, 0)
        }

        function test_answersBuildTheDraftWithTheMailboxAddress_data() {
            return [
                { tag: "reply icon", name: "reply", mode: "reply" },
                { tag: "reply all icon", name: "reply-all", mode: "replyAll" },
                { tag: "forward icon", name: "forward", mode: "forward" },
                { tag: "reply button", name: "reply-button", mode: "reply" },
                { tag: "reply all button", name: "reply-all-button", mode: "replyAll" },
                { tag: "forward button", name: "forward-button", mode: "forward" },
                { tag: "reply command", command: "message-reply", mode: "reply" },
                { tag: "reply all command", command: "message-reply-all", mode: "replyAll" },
                { tag: "forward command", command: "message-forward", mode: "forward" },
            ]
        }

        function test_answersBuildTheDraftWithTheMailboxAddress(data) {
            const view = shown(sample())
            if (data.command)
                Commands.run(Commands.commands.find(c => c.commandId === data.command))
            else
                mouseClick(findChild(view, data.name))
            compare(root.composed.length, 1)
            compare(root.composed[0].mode, data.mode)
            compare(root.composed[0].me, "ana@kestrim.com.br")
        }

        function test_openLink_data() {
            return [
                { tag: "http", url: "http://exemplo.com.br/a", external: true },
                { tag: "https", url: "https://exemplo.com.br/b?c=1", external: true },
                { tag: "upper-case scheme", url: "HTTPS://exemplo.com.br/", external: true },
                { tag: "mailto", url: "mailto:bia@x.com?subject=Oi", mailto: true },
                { tag: "ftp", url: "ftp://exemplo.com.br/arquivo" },
                { tag: "javascript", url: "javascript:alert(1)" },
                { tag: "file", url: "file:///etc/passwd" },
                { tag: "cid", url: "cid:logo" },
                { tag: "unreadable", url: "http://[::1" },
                { tag: "relative", url: "/caminho" },
            ]
        }

        function test_openLink(data) {
            const view = shown(sample())
            view.reader.openLink(data.url)
            compare(fakeServices.external, data.external ? [data.url] : [])
            compare(root.composed.length, data.mailto ? 1 : 0)
            if (data.mailto) {
                const draft = MessageLinks.describeDraft(root.composed[0])
                compare(draft.to, ["bia@x.com"])
                compare(draft.subject, "Oi")
            }
        }

        function test_clickingALinkInTheBodyOpensIt() {
            const view = shown(sample({ html: "<p><a href=\"https://lojaazul.com.br/oferta\">Ver oferta</a></p>" }))
            const html = findChild(view, "html-body")
            tryVerify(() => html.implicitHeight > 0)
            let point = null
            for (let y = 1; y < 60 && point === null; y += 3) {
                for (let x = 1; x < 120 && point === null; x += 4) {
                    if (html.linkAt(x, y) !== "")
                        point = Qt.point(x, y)
                }
            }
            verify(point !== null)
            mouseClick(html, point.x, point.y)
            compare(fakeServices.external, ["https://lojaazul.com.br/oferta"])
        }

        function test_dragPastTheBottomScrollsAndSelects_data() {
            let html = ""
            let plain = ""
            for (let i = 0; i < 80; ++i) {
                html += "<p>Linha " + i + " do corpo da mensagem.</p>"
                plain += "Linha " + i + " do corpo da mensagem.\n"
            }
            return [
                { tag: "html", fields: { html: html }, name: "html-body" },
                { tag: "plain text", fields: { html: "", text: plain }, name: "plain-body" }
            ]
        }

        function test_dragPastTheBottomScrollsAndSelects(data) {
            const view = shown(sample(data.fields))
            const body = findChild(view, "message-scroll")
            const text = findChild(view, data.name)
            tryVerify(() => text.implicitHeight > body.height * 2)
            compare(body.contentY, 0)
            const start = text.mapFromItem(body, 40, body.height - 40)
            mousePress(text, start.x, start.y)
            mouseMove(body, 60, body.height + 40, -1, Qt.LeftButton)
            verify(text.selecting)
            tryVerify(() => body.contentY > 100)
            mouseRelease(body, 60, body.height + 40, Qt.LeftButton)
            verify(!text.selecting)
            // The selection reached text that was below the view when the drag began.
            verify(text.selectedText.length > 60)
        }

        function test_bodySelectsAllAndCopies() {
            const view = shown(sample({ html: "<p>Primeira linha</p><p>Segunda linha</p>" }))
            const html = findChild(view, "html-body")
            tryVerify(() => html.implicitHeight > 0)
            mouseClick(html, 5, 5)
            keySequence(StandardKey.SelectAll)
            compare(html.selectedText, "Primeira linha\nSegunda linha")
            const subject = findChild(view, "message-subject")
            mouseClick(subject, 5, 5)
            keySequence(StandardKey.SelectAll)
            compare(subject.selectedText, "Fatura de março")
        }

        function test_toolbarActionsByFolder_data() {
            return [
                { tag: "inbox", folder: { name: "INBOX", role: "inbox" }, ids: ["archive", "trash", "spam", "unread", "flag"],
                  trash: "Excluir" },
                { tag: "archive", folder: { name: "Arquivo", role: "archive" }, ids: ["trash", "spam", "unread", "flag"],
                  trash: "Excluir" },
                { tag: "all mail", folder: { name: "[Gmail]/Todos", role: "all" }, ids: ["trash", "spam", "unread", "flag"],
                  trash: "Excluir" },
                { tag: "junk", folder: { name: "Spam", role: "junk" }, ids: ["archive", "trash", "unread", "flag"],
                  trash: "Excluir" },
                { tag: "trash", folder: { name: "Lixeira", role: "trash" }, ids: ["archive", "trash", "spam", "unread", "flag"],
                  trash: "Excluir para sempre" },
                { tag: "starred message", folder: { name: "INBOX", role: "inbox" }, flagged: true,
                  ids: ["archive", "trash", "spam", "unread", "unflag"], trash: "Excluir" },
            ]
        }

        function test_toolbarActionsByFolder(data) {
            fakeMailbox.current = data.folder
            fakeMailbox.selected = { uid: 7, seen: true, flagged: !!data.flagged }
            const view = shown(sample(), {}, { mailbox: fakeMailbox })
            for (const id of ["archive", "trash", "spam", "read", "unread", "flag", "unflag"])
                compare(visibleChild(view, "view-" + id), data.ids.indexOf(id) >= 0, id)
            compare(findChild(view, "view-trash").tooltip, data.trash)
            verify(visibleChild(view, "close-message"))
            verify(!visibleChild(view, "back-to-list"))
        }

        function test_withoutAMailboxOnlyTheCloseButton() {
            const view = shown(sample())
            compare(findChild(view, "view-archive"), null)
            verify(!visibleChild(view, "move-to-tab"))
            verify(visibleChild(view, "close-message"))
            mouseClick(findChild(view, "close-message"))
            compare(closeSpy.count, 1)
        }

        function test_anActionRunsOnThisMessageThenLeaves_data() {
            return [
                { tag: "pane", showBack: false, action: "archive", done: "Mensagem arquivada", leaves: "close" },
                { tag: "back to list", showBack: true, action: "spam", done: "Mensagem movida para o Spam", leaves: "back" },
                { tag: "star stays", showBack: false, action: "flag", done: "Mensagem com estrela", leaves: "" },
            ]
        }

        function test_anActionRunsOnThisMessageThenLeaves(data) {
            const view = shown(sample(), {}, { mailbox: fakeMailbox, showBack: data.showBack })
            compare(visibleChild(view, "back-to-list"), data.showBack)
            compare(visibleChild(view, "close-message"), !data.showBack)
            mouseClick(findChild(view, "view-" + data.action))
            compare(fakeMailbox.applied, [[data.action, null, [7]]])
            compare(closeSpy.count + backSpy.count, 0)
            fakeMailbox.answers[0](undefined)
            compare(snacks.currentText, data.done)
            compare(closeSpy.count, data.leaves === "close" ? 1 : 0)
            compare(backSpy.count, data.leaves === "back" ? 1 : 0)
        }

        function test_deletingFromTheTrashAsksFirst() {
            fakeMailbox.current = { name: "Lixeira", role: "trash", label: "Lixeira" }
            const view = shown(sample(), {}, { mailbox: fakeMailbox })
            mouseClick(findChild(view, "view-trash"))
            // Pop-ups are found through their owners; the reader is the view's by its place only.
            const dialog = findChild(view.reader, "confirm-delete-dialog")
            tryVerify(() => dialog.opened)
            compare(dialog.title, "Excluir para sempre?")
            compare(fakeMailbox.applied.length, 0)
            mouseClick(findChild(dialog, "cancel-delete"))
            tryVerify(() => !dialog.visible)
            compare(fakeMailbox.applied.length, 0)
            compare(closeSpy.count, 0)

            mouseClick(findChild(view, "view-trash"))
            tryVerify(() => dialog.opened)
            dialog.confirmed = true
            dialog.close()
            tryCompare(fakeMailbox, "applied", [["trash", null, [7]]])
            fakeMailbox.answers[0](undefined)
            compare(snacks.currentText, "Mensagem excluída")
            compare(closeSpy.count, 1)
            tryVerify(() => !dialog.visible)
        }

        function test_aFailedActionShowsItsMessage() {
            const view = shown(sample(), {}, { mailbox: fakeMailbox })
            mouseClick(findChild(view, "view-trash"))
            fakeMailbox.answers[0]("Sem conexão com o servidor.")
            compare(snacks.currentText, "Sem conexão com o servidor.")
        }

        function test_moveToTabMenu() {
            fakeMailbox.category = { id: "primary", name: "Principal" }
            fakeMailbox.visibleTabs = [{ id: "primary", name: "Principal", icon: "inbox" },
                                   { id: "promotions", name: "Promoções", icon: "local_offer" }]
            const view = shown(sample(), {}, { mailbox: fakeMailbox })
            const button = findChild(view, "move-to-tab")
            verify(button.visible)
            compare(button.tooltip, "Mover para aba")
            mouseClick(button)
            const menu = findChild(view.reader, "move-to-tab-menu")
            tryVerify(() => menu.opened)
            compare(menu.count, 3)
            compare(menu.itemAt(0).text, "Tudo de contato@lojaazul.com.br vai para:")
            verify(!menu.itemAt(0).enabled)
            compare(menu.itemAt(2).text, "Promoções")
            compare(menu.itemAt(2).height, 48)
            menu.itemAt(2).triggered()
            compare(fakeMailbox.moved, [["contato@lojaazul.com.br", "promotions"]])
            fakeMailbox.answers[0](undefined)
            compare(snacks.currentText, "Mensagens de contato@lojaazul.com.br agora vão para Promoções.")
        }

        function test_moveToTabNeedsAnOpenTabAndASender() {
            fakeMailbox.visibleTabs = [{ id: "primary", name: "Principal", icon: "inbox" }]
            let view = shown(sample(), {}, { mailbox: fakeMailbox })
            verify(!visibleChild(view, "move-to-tab"))
            fakeMailbox.category = { id: "primary", name: "Principal" }
            verify(visibleChild(view, "move-to-tab"))
            view.destroy()
            fakeScope.made = []
            view = shown(sample({ from: [] }), {}, { mailbox: fakeMailbox })
            verify(!visibleChild(view, "move-to-tab"))
        }

        function test_anotherMessageGetsAFreshHolder() {
            const view = shown(sample())
            const first = fakeScope.made[0]
            view.uid = 8
            compare(fakeScope.made.length, 2)
            verify(first.closed)
            compare(fakeScope.made[1].uid, 8)
            compare(fakeScope.made[1].calls, [["load"]])
            verify(visibleChild(view, "message-loading"))
            view.folder = "Arquivo"
            compare(fakeScope.made.length, 3)
            compare(fakeScope.made[2].folder, "Arquivo")
            verify(fakeScope.made[1].closed)
        }

        function test_theHolderClosesWithTheView() {
            const view = shown(sample())
            view.destroy()
            tryCompare(fakeScope, "closedUids", [7])
        }
    }
}
