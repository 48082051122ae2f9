// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Ui
import Kestrim.Mail

Item {
    id: root
    width: 480
    height: 760

    Component {
        id: fakeMessageComponent
        QtObject {
            property bool loading: false
            property bool failed: false
            property string error: ""
            property var message: ({ uid: 7, folder: "INBOX", subject: "", from: [], to: [], cc: [], replyTo: [],
                                     text: "oi", html: "", remoteImages: 0, imagesShown: false, attachments: [] })
            property var attachments: []
            property int blockedImages: 0
            property string senderAddress: ""
            property var notice: ({})
            signal stateChanged()
            function startLoad() {}
            function close() {}
        }
    }

    QtObject {
        id: fakeScope
        property string address: "ana@kestrim.com.br"
        property string ownAddress: address
        function createMessage(owner, folder, uid) { return fakeMessageComponent.createObject(owner) }
    }

    QtObject {
        id: fakeMailbox
        property var current: ({ name: "INBOX", role: "inbox", label: "Entrada" })
        property var selected: ({ uid: 7, subject: "Reunião de obra", seen: true, flagged: false })
        property var category: ({})
        property var visibleTabs: []
        property var answers: []
        function requestApply(action, to, uids) {
            // One answer per request, heard by every callback waiting on it.
            const waiting = [];
            answers.push(message => waiting.forEach(callback => callback(message)));
            return { then: (owner, callback) => waiting.push(callback) }
        }
    }

    Navigation {
        id: fakeNav
        property var popped: []
        function pop(page) { popped.push(page) }
    }

    SnackBarHost {
        id: listSnacks
        anchors.fill: parent
    }

    Component {
        id: pageComponent
        MessagePage {
            anchors.fill: parent
            scope: fakeScope
            mailbox: fakeMailbox
            folder: "INBOX"
            nav: fakeNav
        }
    }

    TestCase {
        name: "MessagePage"
        when: windowShown

        function init() {
            fakeNav.popped = []
            fakeMailbox.answers = []
            fakeMailbox.selected = { uid: 7, subject: "Reunião de obra", seen: true, flagged: false }
            listSnacks.clear()
        }

        function test_title_data() {
            return [
                { tag: "from the opened row", props: { summary: { uid: 7, subject: "Orçamento" } }, title: "Orçamento" },
                { tag: "from the mailbox's selection", props: { uid: 7 }, title: "Reunião de obra" },
                { tag: "empty subject", props: { summary: { uid: 9, subject: "" } }, title: "(sem assunto)" },
            ]
        }

        function test_title(data) {
            const page = createTemporaryObject(pageComponent, root, data.props)
            compare(findChild(page, "message-app-bar").title, data.title)
            // The view in the page has neither "back-to-list" nor the close button.
            tryVerify(() => findChild(page, "message-subject") !== null)
            verify(!findChild(page, "back-to-list").visible)
            verify(!findChild(page, "close-message").visible)
        }

        function test_backAndEscapeLeave() {
            const page = createTemporaryObject(pageComponent, root, { uid: 7 })
            mouseClick(findChild(page, "leadingButton"))
            compare(fakeNav.popped, [page])
            page.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            compare(fakeNav.popped.length, 2)
        }

        function test_anActionLeavesAndTellsTheListScreen() {
            const page = createTemporaryObject(pageComponent, root, { uid: 7, snackHost: listSnacks })
            tryVerify(() => findChild(page, "view-archive") !== null)
            mouseClick(findChild(page, "view-archive"))
            compare(fakeNav.popped.length, 0)
            // The selection clears as the action runs; the title stays.
            fakeMailbox.selected = {}
            compare(findChild(page, "message-app-bar").title, "Reunião de obra")
            fakeMailbox.answers[0](undefined)
            compare(fakeNav.popped, [page])
            compare(listSnacks.currentText, "Mensagem arquivada")
        }
    }
}
