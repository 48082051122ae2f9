// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Ui
import Kestrim.Contacts

Item {
    id: root
    width: 600
    height: 700

    Component {
        id: contactsComponent
        // Stands in for ContactsCubit: rows as the list model gives them; records the searches.
        QtObject {
            property bool loading: false
            property bool hasError: error !== ""
            property string error: ""
            property bool closed: false
            property var owner: null
            property var searches: []
            property var queries: []
            property ListModel items: ListModel {}
            function startSearch(query) { searches = searches.concat([query]) }
            function queryChanged(query) { queries = queries.concat([query]) }
            function close() { closed = true }
        }
    }

    QtObject {
        id: fakeServices
        property var made: []
        function createContacts(owner) {
            // Kept outside the page so that a test can see it closed.
            const holder = contactsComponent.createObject(root, { owner: owner })
            made = made.concat([holder])
            return holder
        }
    }
    Navigation {
        id: fakeNav
        property var popped: []
        function pop(page) { popped = popped.concat([page]) }
    }

    Component {
        id: pageComponent
        ContactsPage {
            anchors.fill: parent
            services: fakeServices
            nav: fakeNav
        }
    }

    TestCase {
        name: "ContactsPage"
        when: windowShown

        function init() {
            fakeServices.made.forEach(h => h.destroy())
            fakeServices.made = []
            fakeNav.popped = []
        }

        function makePage() {
            const page = createTemporaryObject(pageComponent, root)
            verify(page)
            waitForRendering(page)
            return page
        }

        function test_opensWithAnEmptySearchAndClosesItsHolder() {
            const page = makePage()
            compare(fakeServices.made.length, 1)
            const holder = page.contacts
            compare(holder.owner, page)
            compare(holder.searches, [""])
            verify(findChild(page, "contacts-search").input.activeFocus)
            page.destroy()
            tryVerify(() => holder.closed)
        }

        function test_typingAsksTheHolderAtEveryChange() {
            const page = makePage()
            keyClick("a"); keyClick("n"); keyClick("a")
            compare(page.contacts.queries, ["a", "an", "ana"])
            const search = findChild(page, "contacts-search")
            compare(search.placeholderText, "Buscar por nome ou e-mail")
            compare(search.leadingIcon, "search")
            search.text = ""
            compare(page.contacts.queries[3], "")
        }

        function test_progressWhileLoading() {
            const page = makePage()
            const bar = findChild(page, "contacts-progress")
            verify(!bar.visible)
            page.contacts.loading = true
            verify(bar.visible)
            verify(bar.indeterminate)
        }

        function test_errorReplacesTheList() {
            const page = makePage()
            page.contacts.items.append({ name: "Ana", badge: "A", detail: "ana@x.com" })
            page.contacts.error = "Sem conexão com o servidor."
            const message = findChild(page, "contacts-error")
            verify(message.visible)
            compare(message.text, "Sem conexão com o servidor.")
            compare(message.horizontalAlignment, Text.AlignHCenter)
            verify(!findChild(page, "contacts-list").visible)
            page.contacts.error = ""
            verify(!message.visible)
            verify(findChild(page, "contacts-list").visible)
        }

        function test_rowsShowBadgeNameAndDetail() {
            const page = makePage()
            page.contacts.items.append({ name: "Ana Souza", badge: "A", detail: "ana@x.com · ana@y.com · Kestrim" })
            page.contacts.items.append({ name: "", badge: "?", detail: "" })
            const list = findChild(page, "contacts-list")
            tryCompare(list, "count", 2)
            tryVerify(() => list.itemAtIndex(1) !== null)
            const first = list.itemAtIndex(0)
            compare(first.title, "Ana Souza")
            compare(first.subtitle, "ana@x.com · ana@y.com · Kestrim")
            const second = list.itemAtIndex(1)
            compare(second.title, "")
            compare(second.subtitle, "")
            const badges = []
            for (const row of [first, second]) {
                const avatar = findAvatar(row)
                verify(avatar)
                badges.push(avatar.initial)
            }
            compare(badges, ["A", "?"])
        }

        function findAvatar(item) {
            if (item.initial !== undefined && item.size !== undefined)
                return item
            for (const child of Array.from(item.children)) {
                const found = findAvatar(child)
                if (found)
                    return found
            }
            if (item.contentItem && item.contentItem !== item) {
                const found = findAvatar(item.contentItem)
                if (found)
                    return found
            }
            return null
        }

        function test_backLeavesThePage() {
            const page = makePage()
            mouseClick(findChild(findChild(page, "contacts-topbar"), "leadingButton"))
            compare(fakeNav.popped, [page])
        }
    }
}
