// SPDX-License-Identifier: GPL-3.0-or-later
// The top-level screen switch: follows the sign-in state and builds a screen anew only when
// the root says so (a failed sign-in keeps the login screen, and the typed e-mail, in place).
import QtQuick
import Kestrim.Ui
import Kestrim.Root
import Kestrim.Auth
import Kestrim.Compose

Rectangle {
    id: root
    color: Theme.surface

    Component {
        id: restoringScreen
        BrandLoading {
            message: App.auth.message
            onRetry: App.auth.retryRestore()
        }
    }
    Component {
        id: loginScreen
        LoginPage {
            auth: App.auth
        }
    }
    Component {
        id: mailboxScreen
        AccountsShell {
            email: App.auth.email
            services: App
        }
    }

    function componentFor(screen) {
        switch (screen) {
        case "login":
            return loginScreen
        case "mailbox":
            return mailboxScreen
        default:
            return restoringScreen
        }
    }

    Loader {
        id: screenLoader
        objectName: "screen"
        anchors.fill: parent
        focus: true
        Component.onCompleted: sourceComponent = root.componentFor(App.screen)
    }

    Connections {
        target: App
        function onScreenGenerationChanged() {
            screenLoader.sourceComponent = undefined
            screenLoader.sourceComponent = root.componentFor(App.screen)
        }
        function onDraftQuestion(reason) {
            draftQuestion.reason = reason
            draftQuestion.open()
        }
    }

    // Closing the window or signing out over an unsent draft asks first.
    UnsentDraftDialog {
        id: draftQuestion
        onAnswered: (reason, answer) => App.answerDraftQuestion(reason, answer)
    }
}
