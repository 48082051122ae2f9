// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Ui
import Kestrim.Compose

Item {
    id: root
    width: 1200
    height: 800

    FakeServices { id: fakeServices }

    SnackBarHost {
        id: snacks
        anchors.fill: parent
        autoHide: false
    }

    Navigation {
        id: fakeNav
        property var pushed: []
        property var popped: []
        function push(component, properties, scopeKey) {
            const page = component.createObject(root, properties)
            page.width = root.width
            page.height = root.height
            pushed = pushed.concat([{ page: page, properties: properties, scopeKey: scopeKey }])
            return page
        }
        function pop(page) {
            popped = popped.concat([page])
            page.destroy()
        }
    }

    Component { id: hostComponent; FakeHost {} }
    Component {
        id: layerComponent
        ComposeLayer {
            anchors.fill: parent
            services: fakeServices
            nav: fakeNav
            snackHost: snacks
            mainWindowWidth: 1200
        }
    }

    TestCase {
        id: test
        name: "ComposeWindow"
        when: windowShown

        property var host: null
        property var cl: null

        function init() {
            fakeServices.created = []
            fakeServices.composeProperties = {}
            fakeServices.auth.endSessionCalls = 0
            fakeNav.pushed = []
            fakeNav.popped = []
            snacks.clear()
            host = createTemporaryObject(hostComponent, root)
            cl = createTemporaryObject(layerComponent, root, { host: host })
        }

        function frame() { return findChild(cl, "compose-window") }
        function session() { return cl.window.session }

        function openNew() {
            cl.startCompose(undefined)
            tryVerify(() => session() && session().form)
            // A new message puts the cursor in "Para" first.
            tryVerify(() => findChild(session().form, "recipient-to").activeFocus)
            return session()
        }

        function test_docksAtTheLowerRightAndShowsTheFormBox() {
            openNew()
            const f = frame()
            compare(f.width, 560)
            compare(f.height, 640)
            compare(f.x, root.width - 24 - 560)
            compare(f.y, root.height - 640)
            compare(findChild(cl, "compose-form-box").height, 640 - 48)
            verify(!findChild(cl, "compose-backdrop").visible)
        }

        function test_startComposeChoosesWindowOrPage_data() {
            return [
                { tag: "839 wide: page", width: 839, mailboxOpen: true, page: true },
                { tag: "840 wide: window", width: 840, mailboxOpen: true, page: false },
                { tag: "no mailbox open: page", width: 1200, mailboxOpen: false, page: true },
            ]
        }
        function test_startComposeChoosesWindowOrPage(data) {
            cl.mainWindowWidth = data.width
            cl.mailboxOpen = data.mailboxOpen
            cl.startCompose({ mode: "reply", text: "\n\n> oi", subject: "Re: oi" })
            compare(fakeNav.pushed.length, data.page ? 1 : 0)
            compare(host.isOpen, !data.page)
            if (data.page) {
                const page = fakeNav.pushed[0].page
                compare(page.objectName, "compose-page")
                compare(page.draft.subject, "Re: oi")
                compare(fakeNav.pushed[0].scopeKey, undefined)
            }
        }

        function test_secondRequestKeepsTheWindowAndShowsTheBusyNotice() {
            const first = openNew()
            host.toggleMinimized()
            cl.startCompose({ mode: "reply", text: "x" })
            verify(!host.minimized)
            compare(session(), first)
            compare(fakeServices.created.length, 1)
            compare(snacks.currentText, "Termine ou feche a mensagem que você está escrevendo.")
        }

        function test_sessionSurvivesMinimiseAndMaximise() {
            const s = openNew()
            const body = s.form.bodyEdit
            body.forceActiveFocus()
            keyClick("a"); keyClick("b"); keyClick("c")
            body.cursorPosition = 1
            const compose = s.compose

            mouseClick(findChild(cl, "compose-minimize"))
            verify(host.minimized)
            compare(frame().height, 48)
            compare(frame().y, root.height - 48)
            verify(!findChild(cl, "compose-form-box").visible)
            compare(findChild(cl, "compose-minimize").tooltip, "Abrir")
            compare(session(), s)

            mouseClick(findChild(cl, "compose-minimize"))
            verify(!host.minimized)
            tryVerify(() => body.activeFocus)
            compare(body.text, "abc")
            compare(body.cursorPosition, 1)

            mouseClick(findChild(cl, "compose-maximize"))
            verify(host.maximized)
            const f = frame()
            compare(f.width, 1100)
            compare(f.height, 800 - 64)
            compare(f.x, (1200 - 1100) / 2)
            verify(findChild(cl, "compose-backdrop").visible)
            compare(findChild(cl, "compose-maximize").tooltip, "Sair da tela cheia")
            compare(session(), s)
            compare(s.compose, compose)
            verify(body.activeFocus)
            keyClick("d")
            compare(body.text, "adbc")

            // Escape leaves the enlarged window, keeping everything.
            keyClick(Qt.Key_Escape)
            verify(!host.maximized)
            compare(f.width, 560)
            compare(session(), s)
            verify(body.activeFocus)
            // Docked, Escape changes nothing.
            keyClick(Qt.Key_Escape)
            verify(host.isOpen)
            verify(!host.minimized)
            verify(!host.maximized)
            compare(fakeServices.created.length, 1)
            verify(!compose.closed)
        }

        function test_minimisingAMaximisedWindowDocksItMinimised() {
            openNew()
            host.toggleMaximized()
            mouseClick(findChild(cl, "compose-minimize"))
            verify(host.minimized)
            verify(!host.maximized)
            verify(!findChild(cl, "compose-backdrop").visible)
        }

        function test_backdropClickLeavesFullScreen() {
            openNew()
            host.toggleMaximized()
            mouseClick(findChild(cl, "compose-backdrop"), 10, 10)
            verify(!host.maximized)
        }

        function test_titleBarClickMinimisesExceptWhenMaximised() {
            openNew()
            const f = frame()
            mouseClick(f, 60, 24)
            verify(host.minimized)
            mouseClick(frame(), 60, 24)
            verify(!host.minimized)
            host.toggleMaximized()
            mouseClick(frame(), 60, 24)
            verify(host.maximized)
            verify(!host.minimized)
        }

        function test_newSessionNumberMakesAFreshSession() {
            const first = openNew()
            const firstCompose = first.compose
            host.dismiss()
            tryVerify(() => firstCompose.closed)
            compare(cl.window.session, null)
            cl.startCompose(undefined)
            tryVerify(() => session() && session() !== first)
            compare(host.sessionId, 2)
            compare(fakeServices.created.length, 2)
            verify(session().compose !== firstCompose)
        }

        function test_gripsResizeWithinBounds_data() {
            return [
                { tag: "top up", grip: "compose-resize-top", dx: 0, dy: -100, width: 560, height: 740 },
                { tag: "left out", grip: "compose-resize-left", dx: -100, dy: 0, width: 660, height: 640 },
                { tag: "corner", grip: "compose-resize-corner", dx: -50, dy: -60, width: 610, height: 700 },
                { tag: "top past the view", grip: "compose-resize-top", dx: 0, dy: -600, width: 560, height: 800 - 24 },
                { tag: "left shrinks to 400", grip: "compose-resize-left", dx: 400, dy: 0, width: 400, height: 640 },
                { tag: "top shrinks to 320", grip: "compose-resize-top", dx: 0, dy: 500, width: 560, height: 320 },
            ]
        }
        function test_gripsResizeWithinBounds(data) {
            openNew()
            const grip = findChild(cl, data.grip)
            verify(grip.visible)
            const start = grip.mapToItem(root, grip.width / 2, grip.height / 2)
            mousePress(root, start.x, start.y)
            // Several steps, as a real drag makes.
            for (let i = 1; i <= 4; ++i)
                mouseMove(root, start.x + data.dx * i / 4, start.y + data.dy * i / 4)
            mouseRelease(root, start.x + data.dx, start.y + data.dy)
            tryCompare(frame(), "width", data.width)
            compare(frame().height, data.height)
            compare(frame().x + frame().width, root.width - 24)
            compare(frame().y + frame().height, root.height)
        }

        function test_dragBackFromBeyondTheLimitWaitsForTheEdge() {
            openNew()
            const grip = findChild(cl, "compose-resize-top")
            const start = grip.mapToItem(root, grip.width / 2, 3)
            mousePress(root, start.x, start.y)
            mouseMove(root, start.x, start.y + 400)   // shrinks to the 320 minimum
            compare(frame().height, 320)
            mouseMove(root, start.x, start.y + 350)   // still below the edge: no change
            compare(frame().height, 320)
            mouseMove(root, start.x, root.height - 400 + 3)  // the edge follows the pointer again
            compare(frame().height, 400)
            mouseRelease(root, start.x, root.height - 400 + 3)
        }

        // The corner grip from the keyboard: the last Tab stop of the window, its arrows move the
        // window's top and left edges within the same bounds as a drag.
        function test_cornerGripResizesFromTheKeyboard_data() {
            return [
                { tag: "left grows", keys: [Qt.Key_Left], width: 576, height: 640 },
                { tag: "up grows", keys: [Qt.Key_Up], width: 560, height: 656 },
                { tag: "shift takes big steps", keys: [Qt.Key_Left, Qt.Key_Up], shift: true, width: 624, height: 704 },
                { tag: "right and down shrink", keys: [Qt.Key_Right, Qt.Key_Down], width: 544, height: 624 },
                { tag: "held at the smallest", keys: Array(12).fill(Qt.Key_Right).concat(Array(12).fill(Qt.Key_Down)),
                  shift: true, width: 400, height: 320 },
            ]
        }
        function test_cornerGripResizesFromTheKeyboard(data) {
            openNew()
            const grip = findChild(cl, "compose-resize-corner")
            const discard = findChild(session().form, "compose-discard")
            discard.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(grip.activeFocus, "Tab goes from the last button to the grip")
            verify(findChild(grip, "focusRing").visible)
            for (const key of data.keys)
                keyClick(key, data.shift ? Qt.ShiftModifier : Qt.NoModifier)
            tryCompare(frame(), "width", data.width)
            compare(frame().height, data.height)
            compare(frame().x + frame().width, root.width - 24)
            compare(frame().y + frame().height, root.height)
            verify(grip.activeFocus)
        }

        function test_gripsAbsentWhileMinimisedOrMaximised() {
            openNew()
            const names = ["compose-resize-top", "compose-resize-left", "compose-resize-corner"]
            names.forEach(n => verify(findChild(cl, n).visible))
            host.toggleMinimized()
            names.forEach(n => verify(!findChild(cl, n).visible))
            host.toggleMaximized()
            names.forEach(n => verify(!findChild(cl, n).visible))
        }

        function test_closeUntouchedClosesAtOnce() {
            const compose = openNew().compose
            mouseClick(findChild(cl, "compose-close"))
            compare(host.dismissCalls, 1)
            verify(!host.isOpen)
            verify(compose.forgotten)
        }

        function test_closeAfterTypingAsksFirst() {
            const s = openNew()
            const compose = s.compose
            s.form.bodyEdit.forceActiveFocus()
            keyClick("x")
            mouseClick(findChild(cl, "compose-close"))
            const dialog = findChild(s, "discard-dialog")
            tryVerify(() => dialog.opened)
            compare(host.dismissCalls, 0)
            mouseClick(findChild(dialog, "discard-keep"))
            tryVerify(() => !dialog.visible)
            verify(host.isOpen)
            compare(s.form.bodyEdit.text, "x")
            verify(!compose.forgotten)

            mouseClick(findChild(s.form, "compose-discard"))
            tryVerify(() => dialog.opened)
            mouseClick(findChild(dialog, "discard-confirm"))
            compare(host.dismissCalls, 1)
            verify(!host.isOpen)
            // Thrown away on purpose: its kept copy goes too.
            verify(compose.forgotten)
        }

        function test_onlySpacesInTheSubjectClosesAtOnce() {
            const s = openNew()
            s.form.subjectInput.forceActiveFocus()
            keyClick(Qt.Key_Space); keyClick(Qt.Key_Space)
            mouseClick(findChild(cl, "compose-close"))
            compare(host.dismissCalls, 1)
        }

        function test_typedButUncommittedRecipientAsksFirst() {
            const s = openNew()
            const to = findChild(s.form, "recipient-to")
            to.forceActiveFocus()
            keyClick("a"); keyClick("n"); keyClick("a")
            s.discard()
            tryVerify(() => findChild(s, "discard-dialog").opened)
            compare(host.dismissCalls, 0)
        }

        function test_sentShowsTheNoticeAndCloses() {
            const s = openNew()
            const compose = s.compose
            compose.sent = true
            compare(snacks.currentText, "Mensagem enviada")
            compare(host.dismissCalls, 1)
            verify(!compose.forgotten)
            compare(fakeServices.auth.endSessionCalls, 0)
        }

        function test_lostSessionClosesAndSignsOut() {
            const s = openNew()
            const compose = s.compose
            compose.unauthorized = true
            compare(host.dismissCalls, 1)
            compare(fakeServices.auth.endSessionCalls, 1)
            // A lost session keeps the draft for the next sign-in.
            verify(!compose.forgotten)
            compare(snacks.currentText, "")
        }

        function test_pageBackRunsTheDiscard() {
            cl.mainWindowWidth = 600
            const page = cl.startCompose(undefined)
            verify(page)
            const back = findChild(findChild(page, "compose-topbar"), "leadingButton")
            tryVerify(() => page.session.form && findChild(page.session.form, "recipient-to").activeFocus)
            page.session.form.bodyEdit.forceActiveFocus()
            keyClick("x")
            mouseClick(back)
            const dialog = findChild(page.session, "discard-dialog")
            tryVerify(() => dialog.opened)
            compare(fakeNav.popped.length, 0)
            mouseClick(findChild(dialog, "discard-confirm"))
            compare(fakeNav.popped, [page])
        }

        function test_untouchedPageLeavesAtOnce() {
            cl.mainWindowWidth = 600
            const page = cl.startCompose(undefined)
            verify(page.requestBack())
            compare(fakeNav.popped, [page])
        }

        function test_newMessageKeys() {
            cl.forceActiveFocus()
            keyClick("c")
            verify(host.isOpen)
            tryVerify(() => findChild(session().form, "recipient-to").activeFocus)
            // Inside a text field the letter is typed, not a new request.
            keyClick("c")
            compare(findChild(session().form, "recipient-to").text, "c")
            compare(snacks.currentText, "")
            keyClick("n", Qt.ControlModifier)
            compare(snacks.currentText, "Termine ou feche a mensagem que você está escrevendo.")
        }
    }
}
