// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T
import Kestrim.Ui
import Kestrim.Accounts

// Everything the signed-in user sees: owns the accounts holder and the new-mail listener, ends
// the session on a refused request, and shows the brand loading view, the empty-space page or
// the open mailbox's screen in the open space's colours. Pushed pages live on its page stack.
Item {
    id: shell

    /** The signed-in address. */
    property string email: ""
    /** The application root (factories and app-wide holders), or a fake in tests. */
    property var services
    readonly property var auth: services ? services.auth : null
    property var accounts: null
    property var newMail: null

    // What the content shows; it is built anew only when this changes.
    readonly property string contentKey: {
        if (!accounts || !accounts.ready)
            return "loading"
        if (accounts.mailbox === "")
            return "empty"
        return "repo:" + (accounts.hasAccount ? accounts.mailbox : "") + "|mailbox:" + accounts.mailbox
    }
    readonly property var openSpace: accounts && accounts.space && accounts.space.id !== undefined ? accounts.space : null
    readonly property string scopeKey: scopeOf(contentKey)
    function scopeOf(key) {
        return key.startsWith("repo:") ? key.split("|")[0] : ""
    }

    objectName: "accounts-shell"
    Theme.seed: openSpace ? Spaces.spaceColor(openSpace) : undefined

    // What pushed pages and the content use to move around.
    readonly property Navigation nav: Navigation {
        /** Pushes a page (a Component or a URL); scopeKey ties it to the open mailbox's scope. */
        function push(page, properties, scopeKey) {
            // The stack made the page from a component or a URL, so it also frees it when popped.
            const item = stack.push(page, properties || {})
            if (item && scopeKey)
                shell.scopedPages.push({ item: item, key: scopeKey })
            return item
        }
        function pop(page) {
            const index = page ? shell.stackIndex(page) : stack.depth - 1
            if (index > 0)
                stack.pop(stack.get(index - 1))
        }
        function openAccounts() {
            return push("qrc:/qt/qml/Kestrim/Accounts/AccountsPage.qml", { accounts: shell.accounts, nav: shell.nav })
        }
        function showLinkMailbox(spaceId) {
            const component = Qt.createComponent("qrc:/qt/qml/Kestrim/Accounts/LinkMailboxDialog.qml")
            if (component.status !== Component.Ready)
                return null
            const dialog = component.createObject(shell, { accounts: shell.accounts, spaceId: spaceId || "" })
            dialog.closed.connect(function () { dialog.destroy() })
            dialog.open()
            return dialog
        }
        readonly property int depth: stack.depth
    }
    property var scopedPages: []

    // A page's place on the stack, or -1 once it has left it (a popped page is destroyed, and a
    // list that still names it reads nothing from it).
    function stackIndex(page) {
        if (!page)
            return -1
        for (let i = 0; i < stack.depth; ++i) {
            if (stack.get(i, T.StackView.DontLoad) === page)
                return i
        }
        return -1
    }

    Component.onCompleted: {
        accounts = services.createAccounts(shell, email)
        newMail = services.createNewMailListener(shell, accounts)
        rebuild()
        // A kept account may show at once, from inside this call: the content is built once, for it.
        accounts.startLoad()
    }
    Component.onDestruction: {
        if (accounts)
            accounts.close()
    }

    onContentKeyChanged: rebuild()

    property bool wasUnauthorized: false
    Connections {
        target: shell.accounts
        function onStateChanged() {
            const now = shell.accounts.unauthorized
            if (now && !shell.wasUnauthorized && shell.auth)
                shell.auth.endSession()
            shell.wasUnauthorized = now
        }
    }

    function dropScopedPages(keep) {
        // Pages of a mailbox scope that went leave with it (and whatever lies above them).
        let lowest = -1
        const left = []
        for (const entry of scopedPages) {
            const index = stackIndex(entry.item)
            if (index < 0)
                continue
            if (entry.key === keep)
                left.push(entry)
            else if (lowest < 0 || index < lowest)
                lowest = index
        }
        scopedPages = left
        if (lowest > 0)
            stack.pop(stack.get(lowest - 1), T.StackView.Immediate)
    }

    function rebuild() {
        // From contentKey itself: this runs on its change, maybe before scopeKey has followed.
        dropScopedPages(scopeOf(contentKey))
        if (contentKey === "loading")
            content.sourceComponent = loadingContent
        else if (contentKey === "empty")
            content.sourceComponent = emptyContent
        else {
            content.sourceComponent = undefined
            content.sourceComponent = mailboxContent
        }
    }

    // Said once for the whole window while the service cannot be reached; the screens keep what
    // they show and the banner goes by itself when the service answers again.
    Banner {
        id: offline
        objectName: "offline-banner"
        width: parent.width
        visible: shell.services && shell.services.online === false
        text: "Sem conexão com o servidor."
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    T.StackView {
        id: stack
        anchors.top: offline.visible ? offline.bottom : parent.top
        anchors.bottom: parent.bottom
        width: parent.width
        initialItem: contentHost
        focus: true
        // A styled StackView would load a whole controls style at start for these six slides.
        pushEnter: Transition {
            XAnimator { from: stack.width; to: 0; duration: 400; easing.type: Easing.OutCubic }
        }
        pushExit: Transition {
            XAnimator { from: 0; to: -stack.width; duration: 400; easing.type: Easing.OutCubic }
        }
        popEnter: Transition {
            XAnimator { from: -stack.width; to: 0; duration: 400; easing.type: Easing.OutCubic }
        }
        popExit: Transition {
            XAnimator { from: 0; to: stack.width; duration: 400; easing.type: Easing.OutCubic }
        }
        replaceEnter: Transition {
            XAnimator { from: stack.width; to: 0; duration: 400; easing.type: Easing.OutCubic }
        }
        replaceExit: Transition {
            XAnimator { from: 0; to: -stack.width; duration: 400; easing.type: Easing.OutCubic }
        }
    }

    Item {
        id: contentHost
        Loader {
            id: content
            objectName: "shell-content"
            anchors.fill: parent
            focus: true
        }
    }

    // Ctrl+K and F1 over every screen of the signed-in window.
    CommandCenter {
        objectName: "command-center"
        anchors.fill: parent
    }

    Component {
        id: loadingContent
        BrandLoading {
            objectName: "brand-loading"
        }
    }
    Component {
        id: emptyContent
        Loader {
            source: "qrc:/qt/qml/Kestrim/Accounts/EmptySpacePage.qml"
            onLoaded: {
                item.accounts = Qt.binding(() => shell.accounts)
                item.addMailbox.connect(id => shell.nav.showLinkMailbox(id))
                item.manage.connect(() => shell.nav.openAccounts())
            }
        }
    }
    Component {
        id: mailboxContent
        Item {
            id: slot
            // The mail scope of this mailbox: made with the slot, gone with it.
            property var scope: null
            Loader {
                id: page
                anchors.fill: parent
                focus: true
            }
            Component.onCompleted: {
                const address = shell.accounts.mailbox
                objectName = shell.scopeKey
                scope = shell.services.createMailScope(slot, shell.accounts.hasAccount ? address : "")
                page.objectName = "mailbox:" + address
                page.setSource("qrc:/qt/qml/Kestrim/Mail/MailboxPage.qml", {
                    scope: scope, accounts: shell.accounts, nav: shell.nav, services: shell.services })
            }
        }
    }
}
