// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kestrim.Ui
import Kestrim.App

// The sign-in form. Fields are checked only on submit; the state holder trims the e-mail.
Rectangle {
    id: page
    objectName: "loginPage"

    /** The AuthCubit: submitting, message, submitLogin(email, password). */
    property var auth: null
    property string emailError: ""
    property string passwordError: ""
    readonly property bool submitting: auth !== null && auth.submitting

    color: Theme.surface

    function submit() {
        emailError = emailField.text.indexOf("@") >= 0 ? "" : "Informe seu e-mail"
        passwordError = passwordField.text.length > 0 ? "" : "Informe sua senha"
        if (emailError === "" && passwordError === "")
            auth.submitLogin(emailField.text, passwordField.text)
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, form.implicitHeight + 48)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: form
            width: Math.min(400, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: Math.max(24, (scroller.height - implicitHeight) / 2)
            spacing: 16

            Icon {
                name: "mail"
                size: 72
                color: Theme.primary
                Layout.alignment: Qt.AlignHCenter
            }
            Label {
                text: "Kestrim Mail"
                textStyle: Theme.displaySmall
                font.bold: true
                color: Theme.onSurface
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
                Layout.bottomMargin: 8
            }
            TextField {
                id: emailField
                objectName: "email"
                label: "E-mail"
                errorText: page.emailError
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                focus: true
                Layout.fillWidth: true
                onAccepted: {
                    if (passwordField.text.length > 0)
                        page.submit()
                    else
                        passwordField.forceActiveFocus()
                }
            }
            TextField {
                id: passwordField
                objectName: "password"
                label: "Senha"
                errorText: page.passwordError
                // The field's own eye button (kept out of the focus order) flips `revealed`.
                password: true
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                Layout.fillWidth: true
                onAccepted: page.submit()
            }
            Label {
                objectName: "message"
                visible: page.auth !== null && page.auth.message !== ""
                text: page.auth ? page.auth.message : ""
                color: Theme.error
                textStyle: Theme.bodyMedium
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            FilledButton {
                objectName: "submit"
                text: "Entrar"
                busy: page.submitting
                busyIndicatorSize: 20
                enabled: !page.submitting
                Layout.fillWidth: true
                onClicked: page.submit()
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                spacing: 8
                KestrimSymbol {
                    size: 32
                }
                Label {
                    text: "Um produto Dovanel"
                    textStyle: Theme.bodySmall
                    color: Theme.onSurfaceVariant
                    maximumLineCount: 1
                }
            }
        }
    }
}
