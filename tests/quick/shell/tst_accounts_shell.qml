// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Ui
import Kestrim.App

Item {
    id: root
    width: 1000
    height: 700

    // Stands in for the accounts holder: the test sets its fields and announces the change.
    Component {
        id: fakeAccountsComponent
        QtObject {
            property string email: "ana@kestrim.com.br"
            property bool ready: false
            property bool unauthorized: false
            property bool hasAccount: true
            property string spaceId: ""
            property string mailbox: ""
            property var space: ({})
            property var spaces: []
            property bool loading: false
            property bool closed: false
            // What a kept account shows from inside startLoad(), before the service answers.
            property var atOnce: null
            signal stateChanged()
            function startLoad() {
                loading = true
                if (atOnce)
                    set(atOnce)
            }
            function close() { closed = true }
            function selectSpace(id) {}
            function selectMailbox(email) {}
            function set(fields) {
                for (const key in fields)
                    this[key] = fields[key]
                stateChanged()
            }
        }
    }

    QtObject {
        id: fakeServices
        property var accounts: null
        property var scopes: []
        property int expired: 0
        property var accountsAtOnce: null
        readonly property QtObject auth: QtObject {
            function endSession() { fakeServices.expired += 1 }
            function signOut() {}
        }
        function createAccounts(owner, email) {
            accounts = fakeAccountsComponent.createObject(root, { email: email, atOnce: accountsAtOnce })
            return accounts
        }
        function createNewMailListener(owner, accounts) { return null }
        function createMailScope(owner, address) {
            const scope = scopeComponent.createObject(owner, { address: address })
            scopes.push(address)
            return scope
        }
    }
    Component {
        id: scopeComponent
        QtObject { property string address }
    }

    Component {
        id: shellComponent
        AccountsShell {
            anchors.fill: parent
            email: "ana@kestrim.com.br"
            services: fakeServices
        }
    }

    Component {
        id: plainPage
        Item {}
    }

    function spaceOf(color, mailboxes) {
        return { id: "s1", name: "Pessoal", color: color, icon: "person",
                 mailboxes: mailboxes.map(m => ({ email: m, primary: false, provider: "" })),
                 notify: { mode: "always" } }
    }

    TestCase {
        name: "AccountsShell"
        when: windowShown

        function init() {
            fakeServices.scopes = []
            fakeServices.expired = 0
            fakeServices.accountsAtOnce = null
        }

        function test_aKeptAccountBuildsTheMailboxOnce() {
            const s = spaceOf("#3366CC", ["ana@kestrim.com.br"])
            fakeServices.accountsAtOnce = { ready: true, spaceId: "s1", space: s, spaces: [s], mailbox: "ana@kestrim.com.br" }
            const shell = makeShell()
            tryVerify(() => findChild(shell, "mailbox-page") !== null)
            compare(fakeServices.scopes, ["ana@kestrim.com.br"])
        }

        function makeShell() {
            const shell = createTemporaryObject(shellComponent, root)
            verify(shell)
            verify(fakeServices.accounts.loading, "the shell starts the account load")
            return shell
        }

        function test_loadingThenEmptyThenMailbox() {
            const shell = makeShell()
            verify(findChild(shell, "brand-loading"))
            verify(!findChild(shell, "empty-space"))
            // The logo keeps its proportions (1065 x 240) at 120 high.
            const logo = findChild(shell, "brand-logo")
            tryCompare(logo, "implicitWidth", 533)
            compare(logo.implicitHeight, 120)

            const s = spaceOf("#3366CC", [])
            fakeServices.accounts.set({ ready: true, spaceId: "s1", space: s, spaces: [s], mailbox: "" })
            tryVerify(() => findChild(shell, "empty-space") !== null)
            compare(findChild(shell, "empty-space-title").text, "Nenhuma caixa em Pessoal")

            const t = spaceOf("#3366CC", ["ana@kestrim.com.br"])
            fakeServices.accounts.set({ space: t, spaces: [t], mailbox: "ana@kestrim.com.br" })
            tryVerify(() => findChild(shell, "mailbox-page") !== null)
            compare(fakeServices.scopes, ["ana@kestrim.com.br"])
            verify(findChild(shell, "mailbox:ana@kestrim.com.br"))
        }

        function test_theMailboxPageSurvivesChangesOfTheSpaceButNotOfTheMailbox() {
            const shell = makeShell()
            const s = spaceOf("#3366CC", ["ana@kestrim.com.br", "loja@kestrim.com.br"])
            fakeServices.accounts.set({ ready: true, spaceId: "s1", space: s, spaces: [s], mailbox: "ana@kestrim.com.br" })
            tryVerify(() => findChild(shell, "mailbox-page") !== null)
            const page = findChild(shell, "mailbox-page")

            const recoloured = spaceOf("#CC3366", ["ana@kestrim.com.br", "loja@kestrim.com.br"])
            fakeServices.accounts.set({ space: recoloured, spaces: [recoloured] })
            compare(findChild(shell, "mailbox-page"), page)
            compare(fakeServices.scopes.length, 1)
            compare(shell.Theme.seed, Qt.color("#CC3366"))

            fakeServices.accounts.set({ mailbox: "loja@kestrim.com.br" })
            tryVerify(() => findChild(shell, "mailbox:loja@kestrim.com.br") !== null)
            compare(fakeServices.scopes, ["ana@kestrim.com.br", "loja@kestrim.com.br"])
        }

        // A page pushed for the open mailbox leaves with it, with whatever lies above it; a page of no
        // mailbox stays, and popping a page that has gone does nothing.
        function test_pagesOfAMailboxLeaveWithIt() {
            const shell = makeShell()
            const s = spaceOf("#3366CC", ["ana@kestrim.com.br", "loja@kestrim.com.br"])
            fakeServices.accounts.set({ ready: true, spaceId: "s1", space: s, spaces: [s], mailbox: "ana@kestrim.com.br" })
            tryVerify(() => findChild(shell, "mailbox-page") !== null)
            const nav = shell.nav
            const anaKey = shell.scopeKey
            verify(anaKey !== "")

            const settings = nav.push(plainPage, {}, "")
            const message = nav.push(plainPage, {}, anaKey)
            nav.push(plainPage, {}, "")
            tryCompare(nav, "depth", 4)
            nav.pop(message)
            tryCompare(nav, "depth", 2, 1000, "a page goes with those above it")
            nav.pop(message)
            compare(nav.depth, 2, "a page that has gone pops nothing")

            nav.push(plainPage, {}, anaKey)
            tryCompare(nav, "depth", 3)
            fakeServices.accounts.set({ mailbox: "loja@kestrim.com.br" })
            tryCompare(nav, "depth", 2, 1000, "the mailbox's page leaves with it")
            nav.pop(settings)
            tryCompare(nav, "depth", 1, 1000, "the page of no mailbox stayed")
        }

        function test_withoutAnAccountTheScopeIsBoundToNoMailbox() {
            const shell = makeShell()
            fakeServices.accounts.set({ ready: true, hasAccount: false, mailbox: "ana@kestrim.com.br" })
            tryVerify(() => findChild(shell, "mailbox-page") !== null)
            compare(fakeServices.scopes, [""])
        }

        function test_aRefusedRequestEndsTheSessionOnce() {
            makeShell()
            fakeServices.accounts.set({ unauthorized: true })
            fakeServices.accounts.set({ ready: true })
            compare(fakeServices.expired, 1)
            fakeServices.accounts.set({ unauthorized: false })
            fakeServices.accounts.set({ unauthorized: true })
            compare(fakeServices.expired, 2)
        }

        function test_theHolderIsClosedWithTheShell() {
            const shell = makeShell()
            const accounts = fakeServices.accounts
            shell.destroy()
            tryVerify(() => accounts.closed)
        }
    }
}
