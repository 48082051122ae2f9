// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrim.App

// The sign-in form. Fields are checked only on submit; the state holder trims the e-mail.
Item {
    id: page
    objectName: "loginPage"

    /** The AuthCubit: status, message, submitting, submitLogin(). */
    property var auth: null
    property bool showPassword: false
    property string emailError: ""
    property string passwordError: ""
    readonly property bool submitting: auth !== null && auth.submitting

    function submit() {
        emailError = emailField.text.indexOf("@") >= 0 ? "" : "Informe seu e-mail"
        passwordError = passwordField.text.length > 0 ? "" : "Informe sua senha"
        if (emailError === "" && passwordError === "")
            auth.submitLogin(emailField.text, passwordField.text)
    }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, form.implicitHeight + 48)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: form
            width: Math.min(400, page.width - 48)
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(24, (parent.height - implicitHeight) / 2)
            spacing: 16

            Label {
                text: "\u2709"
                font.pixelSize: 72
                color: palette.highlight
                Layout.alignment: Qt.AlignHCenter
            }
            Label {
                text: "Kestrim Mail"
                font.pixelSize: 36
                font.bold: true
                fontSizeMode: Text.HorizontalFit
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            TextField {
                id: emailField
                objectName: "email"
                placeholderText: "E-mail"
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                focus: true
                Layout.fillWidth: true
                Keys.onReturnPressed: next()
                Keys.onEnterPressed: next()
                function next() {
                    if (passwordField.text.length > 0)
                        page.submit()
                    else
                        passwordField.forceActiveFocus()
                }
            }
            Label {
                objectName: "emailError"
                visible: page.emailError !== ""
                text: page.emailError
                color: "#B3261E"
            }
            TextField {
                id: passwordField
                objectName: "password"
                placeholderText: "Senha"
                echoMode: page.showPassword ? TextInput.Normal : TextInput.Password
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                rightPadding: eye.width + 8
                Layout.fillWidth: true
                Keys.onReturnPressed: page.submit()
                Keys.onEnterPressed: page.submit()

                ToolButton {
                    id: eye
                    objectName: "togglePassword"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    focusPolicy: Qt.NoFocus
                    text: page.showPassword ? "\u25cc" : "\u25c9"
                    ToolTip.visible: hovered
                    ToolTip.text: page.showPassword ? "Esconder senha" : "Mostrar senha"
                    onClicked: page.showPassword = !page.showPassword
                }
            }
            Label {
                objectName: "passwordError"
                visible: page.passwordError !== ""
                text: page.passwordError
                color: "#B3261E"
            }
            Label {
                objectName: "message"
                visible: page.auth !== null && page.auth.message !== ""
                text: page.auth ? page.auth.message : ""
                color: "#B3261E"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Button {
                objectName: "submit"
                text: page.submitting ? "" : "Entrar"
                enabled: !page.submitting
                Layout.fillWidth: true
                onClicked: page.submit()
                BusyIndicator {
                    objectName: "submitSpinner"
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    running: page.submitting
                    visible: page.submitting
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                KestrimSymbol {
                    size: 32
                }
                Label {
                    text: "Um produto Dovanel"
                    opacity: 0.7
                }
            }
        }
    }
}
