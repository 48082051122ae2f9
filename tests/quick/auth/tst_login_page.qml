// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Auth

Item {
    id: root
    width: 800
    height: 700

    // Stands in for the sign-in state holder: records what the page asks for.
    QtObject {
        id: fakeAuth
        property bool submitting: false
        property string message: ""
        property var calls: []
        function submitLogin(email, password) {
            calls.push([email, password])
        }
    }

    Component {
        id: pageComponent
        LoginPage {
            anchors.fill: parent
            auth: fakeAuth
        }
    }

    TestCase {
        name: "LoginPage"
        when: windowShown

        function init() {
            fakeAuth.calls = []
            fakeAuth.submitting = false
            fakeAuth.message = ""
        }

        function makePage() {
            const page = createTemporaryObject(pageComponent, root)
            verify(page)
            return page
        }

        function test_emptySubmitShowsBothMessagesAndSendsNothing() {
            const page = makePage()
            mouseClick(findChild(page, "submit"))
            compare(findChild(page, "email").errorText, "Informe seu e-mail")
            compare(findChild(page, "password").errorText, "Informe sua senha")
            compare(fakeAuth.calls.length, 0)
        }

        function test_emailNeedsAnAt() {
            const page = makePage()
            findChild(page, "email").text = "ana.kestrim.com.br"
            findChild(page, "password").text = "x"
            mouseClick(findChild(page, "submit"))
            compare(findChild(page, "email").errorText, "Informe seu e-mail")
            compare(fakeAuth.calls.length, 0)
            findChild(page, "email").text = "a@"
            mouseClick(findChild(page, "submit"))
            compare(findChild(page, "email").errorText, "")
            compare(fakeAuth.calls, [["a@", "x"]])
        }

        function test_enterInEmailMovesFocusOrSubmits() {
            const page = makePage()
            const email = findChild(page, "email")
            const password = findChild(page, "password")
            tryVerify(() => email.input.activeFocus)
            keyClick("a"); keyClick("@"); keyClick("b")
            keyClick(Qt.Key_Return)
            verify(password.input.activeFocus)
            compare(fakeAuth.calls.length, 0)
            keyClick("s")
            email.input.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(fakeAuth.calls, [["a@b", "s"]])
            password.input.forceActiveFocus()
            keyClick(Qt.Key_Enter)
            compare(fakeAuth.calls.length, 2)
        }

        function test_keyboardAloneSignsIn() {
            const page = makePage()
            const email = findChild(page, "email")
            const submit = findChild(page, "submit")
            tryVerify(() => email.input.activeFocus)
            keyClick("a"); keyClick("@"); keyClick("b")
            // Tab goes e-mail, password, "Entrar": the eye button is left out.
            keyClick(Qt.Key_Tab)
            verify(findChild(page, "password").input.activeFocus)
            keyClick("s")
            keyClick(Qt.Key_Tab)
            verify(submit.activeFocus)
            verify(findChild(submit, "focusRing").visible, "the focused button shows its ring")
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(fakeAuth.calls, [["a@b", "s"], ["a@b", "s"]])
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            verify(findChild(page, "password").input.activeFocus)
        }

        function test_spinnerWhileSubmittingAndMessage() {
            const page = makePage()
            fakeAuth.submitting = true
            const button = findChild(page, "submit")
            verify(!button.enabled)
            verify(button.busy)
            fakeAuth.submitting = false
            fakeAuth.message = "E-mail ou senha incorretos."
            verify(button.enabled)
            verify(!button.busy)
            verify(findChild(page, "message").visible)
            compare(findChild(page, "message").text, "E-mail ou senha incorretos.")
        }

        function test_eyeTogglesVisibilityAndKeepsFocus() {
            const page = makePage()
            const password = findChild(page, "password")
            password.input.forceActiveFocus()
            compare(password.input.echoMode, TextInput.Password)
            const eye = findChild(password, "revealButton")
            verify(eye)
            mouseClick(eye)
            compare(password.input.echoMode, TextInput.Normal)
            verify(password.input.activeFocus)
            mouseClick(eye)
            compare(password.input.echoMode, TextInput.Password)
        }
    }
}
