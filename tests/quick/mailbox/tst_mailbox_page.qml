// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Mail

Item {
    id: root
    width: 1300
    height: 800

    property var mailbox: null
    property var listModel: null

    Component {
        id: mailboxComponent
        FakeMailbox {}
    }
    Component {
        id: rowsComponent
        ListModel {
            property bool paged: false
            property int checkedRows: 0
        }
    }
    FakeServices {
        id: fakeServices
    }
    FakeNav {
        id: fakeNav
        host: root
    }
    QtObject {
        id: fakeScope
        property string address: "ana.souza@kestrim.com.br"
        function createMailbox(owner) {
            // Made outside the page, so a test can still read it after the page has gone.
            if (root.mailbox)
                root.mailbox.destroy();
            root.mailbox = mailboxComponent.createObject(root);
            return root.mailbox;
        }
        function createMessageList(owner, mailbox) {
            root.listModel = rowsComponent.createObject(owner);
            for (let uid = 1; uid <= 30; ++uid)
                root.listModel.append({ key: "msg-null-" + uid, uid: uid, folderName: "", senderText: "Remetente " + uid,
                                        subjectText: "Assunto " + uid, seen: uid > 2, selected: false });
            return root.listModel;
        }
    }

    QtObject {
        id: fakeAccounts
        property bool hasAccount: false
        property string spaceId: ""
        property string mailbox: "ana.souza@kestrim.com.br"
        property var spaces: []
    }

    Component {
        id: pageComponent
        MailboxPage {
            anchors.fill: parent
            listPaneSource: Qt.resolvedUrl("FakeListPane.qml")
            messageViewSource: Qt.resolvedUrl("FakeMessageView.qml")
            messagePageSource: Qt.resolvedUrl("FakeMessagePage.qml")
            tabsSettingsSource: Qt.resolvedUrl("FakeTabsSettingsPage.qml")
            contactsSource: Qt.resolvedUrl("FakeTabsSettingsPage.qml")
            composeLayerSource: Qt.resolvedUrl("FakeComposeLayer.qml")
            scope: fakeScope
            nav: fakeNav
            services: fakeServices
        }
    }

    TestCase {
        id: test
        name: "MailboxPage"
        when: windowShown

        function init() {
            root.width = 1300;
            fakeServices.calls = [];
            fakeServices.composeRequests = [];
            fakeServices.menu.value = true;
            fakeServices.readingPane.value = false;
            fakeServices.inboxTabs.value = true;
            fakeNav.pushes = [];
            fakeNav.accountsOpened = 0;
        }

        function makePage(width, props) {
            root.width = width;
            const page = createTemporaryObject(pageComponent, root, props || {});
            verify(page);
            compare(page.objectName, "mailbox-page");
            tryVerify(() => page.view !== null);
            waitForRendering(page);
            return page;
        }
        // A list row, once the list has laid it out.
        function row(page, key) {
            tryVerify(() => findChild(page.view, key) !== null);
            return findChild(page.view, key);
        }
        // What the compose layer was asked to start, once it is made (it is made asynchronously).
        function composeStarts(page) {
            const slot = findChild(page, "compose-slot");
            tryVerify(() => slot.item !== null && slot.item.started.length > 0);
            return slot.item.started;
        }
        function visibleChild(item, name) {
            const child = findChild(item, name);
            return child !== null && child.visible;
        }

        function test_layoutByWidth_data() {
            return [
                { tag: "839", width: 839, pane: true, layout: "narrow", fab: true, side: false, paneButton: false },
                { tag: "840", width: 840, pane: true, layout: "wide", fab: false, side: true, paneButton: false },
                { tag: "1099 with the pane on", width: 1099, pane: true, layout: "wide", fab: false, side: true,
                  paneButton: false },
                { tag: "1100 with the pane off", width: 1100, pane: false, layout: "wide", fab: false, side: true,
                  paneButton: true },
                { tag: "1100 with the pane on", width: 1100, pane: true, layout: "pane", fab: false, side: true,
                  paneButton: true }
            ];
        }
        function test_layoutByWidth(data) {
            fakeServices.readingPane.value = data.pane;
            const page = makePage(data.width);
            const view = page.view;
            compare(view.layout, data.layout);
            compare(visibleChild(view, "compose-fab"), data.fab);
            compare(findChild(view, "side-menu").item !== null, data.side);
            compare(visibleChild(view, "reading-pane"), data.paneButton);
            compare(root.listModel.paged, data.layout !== "narrow");
            compare(findChild(view, "list-pane").item.paged, data.layout !== "narrow");
            compare(visibleChild(view, "empty-pane"), data.layout === "pane");
            compare(findChild(view, "list-column").width, data.layout === "pane" ? 440 : findChild(view, "list-column").parent.width);
            // The search field sits in the title bar when wide, above the list when narrow.
            const search = findChild(view, "search");
            compare(search.parent.objectName === "title-search-slot", data.layout !== "narrow");
            if (data.layout !== "narrow")
                compare(search.width, Math.min(680, search.parent.width));
        }

        function test_resizingKeepsTheListPane() {
            fakeServices.readingPane.value = true;
            const page = makePage(800);
            const pane = findChild(page.view, "list-pane").item;
            verify(pane);
            for (const width of [1000, 1200, 839, 1100, 800]) {
                root.width = width;
                compare(findChild(page.view, "list-pane").item, pane);
            }
        }

        function test_menuEntriesSurviveAnEqualFolderList() {
            const page = makePage(1000);
            const sent = findChild(page.view, "folder-Sent");
            root.mailbox.folders = JSON.parse(JSON.stringify(root.mailbox.folders));
            compare(findChild(page.view, "folder-Sent"), sent);
            const changed = JSON.parse(JSON.stringify(root.mailbox.folders));
            changed[1].unseen = 4;
            root.mailbox.folders = changed;
            tryCompare(findChild(page.view, "folder-Sent"), "count", 4);
        }

        function test_paneTurnsWideWithBackBelow1100() {
            fakeServices.readingPane.value = true;
            const page = makePage(1200);
            mouseClick(row(page, "msg-null-3"));
            compare(root.mailbox.selectedUid, 3);
            verify(visibleChild(page.view, "list-column"));
            const slot = findChild(page.view, "message-slot");
            tryVerify(() => slot.item !== null);
            verify(!slot.item.showBack);
            const firstView = slot.item;

            root.width = 1000;
            compare(page.view.layout, "wide");
            verify(!findChild(page.view, "list-column").visible);
            compare(slot.item, firstView);
            verify(slot.item.showBack);
            mouseClick(findChild(slot.item, "back-to-list"));
            compare(root.mailbox.selectedUid, undefined);
            verify(findChild(page.view, "list-column").visible);
        }

        function test_eachMessageGetsAFreshView() {
            const page = makePage(1000);
            root.mailbox.selectMessage(3, null);
            const slot = findChild(page.view, "message-slot");
            tryVerify(() => slot.item !== null);
            const first = slot.item;
            compare(first.uid, 3);
            root.mailbox.selectMessage(4, null);
            tryVerify(() => slot.item !== null && slot.item !== first);
            compare(slot.item.uid, 4);
        }

        function test_noFolderOpenOpensNothing() {
            const page = makePage(1000);
            root.mailbox.current = {};
            page.view.openMessage(3, "");
            compare(root.mailbox.count("select"), 0);
        }

        function test_narrowingClearsTheSelection() {
            const page = makePage(1000);
            mouseClick(row(page, "msg-null-5"));
            compare(root.mailbox.selectedUid, 5);
            root.width = 800;
            tryCompare(root.mailbox, "selectedUid", undefined);
            verify(findChild(page.view, "list-column").visible);
        }

        function test_narrowOpenPushesTheMessagePage() {
            const page = makePage(800);
            mouseClick(row(page, "msg-null-4"));
            compare(fakeNav.pushes.length, 1);
            compare(fakeNav.pushes[0].scopeKey, "repo:ana.souza@kestrim.com.br");
            compare(fakeNav.pushes[0].properties.uid, 4);
            compare(fakeNav.pushes[0].properties.folder, "INBOX");
            compare(fakeNav.pushes[0].properties.scope, fakeScope);
            compare(root.mailbox.selectedUid, 4);
            wait(0);
            compare(root.mailbox.selectedUid, 4);
            // Coming back leaves nothing selected.
            fakeNav.pop(fakeNav.pushes[0].page);
            tryCompare(root.mailbox, "selectedUid", undefined);
        }

        function test_titleBar() {
            const page = makePage(1000);
            const menuButton = findChild(page.view, "menu-button");
            compare(menuButton.tooltip, "Recolher menu");
            mouseClick(menuButton);
            verify(!fakeServices.menu.value);
            compare(menuButton.tooltip, "Fixar menu");
            tryCompare(findChild(page.view, "side-menu"), "width", 72);

            root.width = 1200;
            const paneButton = findChild(page.view, "reading-pane");
            compare(paneButton.tooltip, "Abrir mensagens ao lado da lista");
            mouseClick(paneButton);
            verify(fakeServices.readingPane.value);
            compare(page.view.layout, "pane");
            compare(paneButton.tooltip, "Abrir mensagens no lugar da lista");

            root.width = 800;
            compare(menuButton.tooltip, "Menu");
            compare(findChild(page.view, "title-folder").text, "· Entrada");
            verify(!visibleChild(page.view, "mailbox-address"));
        }

        function test_addressWithoutAccounts() {
            const page = makePage(1000);
            const address = findChild(page.view, "mailbox-address");
            verify(address.visible);
            compare(address.text, "ana.souza@kestrim.com.br");
            verify(!findChild(page.view, "mailbox-switcher").active);
            // Without the accounts holder there is no password prompt to open.
            root.mailbox.passwordExpired = true;
            waitForRendering(page);
            mouseClick(findChild(page.view, "password-banner-update"));
            compare(root.mailbox.count("start"), 1);
        }

        function test_drawerActionsCloseTheDrawerFirst() {
            const page = makePage(800);
            compare(findChild(page.view, "side-menu").item, null);
            mouseClick(findChild(page.view, "menu-button"));
            const drawer = page.view.drawer;
            tryVerify(() => drawer.opened);
            const sent = findChild(drawer.contentItem, "folder-Sent");
            verify(sent.wide);
            mouseClick(sent);
            tryVerify(() => !drawer.visible);
            compare(root.mailbox.current.name, "Sent");
            compare(findChild(page.view, "title-folder").text, "· Enviados");
        }

        function test_menuActionsReachTheirServices() {
            fakeServices.inboxTabs.value = false;
            const page = makePage(1000, { accounts: { hasAccount: true, spaceId: "", mailbox: "", spaces: [] } });
            mouseClick(findChild(page.view, "menu-enable-tabs"));
            verify(fakeServices.inboxTabs.value);
            mouseClick(findChild(page.view, "menu-accounts"));
            compare(fakeNav.accountsOpened, 1);
            mouseClick(findChild(page.view, "signOut"));
            compare(fakeServices.calls, [["signOut"]]);
            mouseClick(findChild(page.view, "menu-compose"));
            compare(composeStarts(page), ["new"]);
        }

        function test_loadingAndPasswordExpiredBeforeReady() {
            root.width = 1000;
            const page = createTemporaryObject(pageComponent, root);
            compare(root.mailbox.count("start"), 1);
            root.mailbox.ready = false;
            verify(findChild(page, "loadingProgress").visible);
            root.mailbox.error = "Falha de rede.";
            compare(findChild(page, "loadingMessage").text, "Falha de rede.");
            mouseClick(findChild(page, "retryButton"));
            compare(root.mailbox.count("start"), 2);

            root.mailbox.passwordExpired = true;
            compare(findChild(page, "password-expired-title").text, "A senha de ana.souza@kestrim.com.br mudou");
            mouseClick(findChild(page, "password-retry"));
            compare(root.mailbox.count("start"), 3);
            verify(page.view === null);
        }

        function test_passwordBannerWhenReady() {
            const page = makePage(1000);
            verify(!visibleChild(page.view, "password-banner"));
            root.mailbox.passwordExpired = true;
            verify(visibleChild(page.view, "password-banner"));
            compare(findChild(page.view, "password-banner").text,
                    "A senha de ana.souza@kestrim.com.br mudou. Atualize para voltar a receber os e-mails dela.");
        }

        function test_holdersAndPreferences() {
            const page = makePage(1000);
            const mailbox = root.mailbox;
            mailbox.sessionExpired = true;
            mailbox.sessionExpired = true;
            compare(fakeServices.calls, [["endSession"]]);

            fakeServices.inboxTabs.value = false;
            compare(mailbox.calls[mailbox.calls.length - 1], ["setTabs", false]);

            fakeServices.shellActions.action(1);
            compare(composeStarts(page), ["new"]);

            page.destroy();
            tryVerify(() => mailbox.count("close") === 1);
            compare(fakeServices.calls[1], ["closeComposeHost"]);
        }

        // A mailto link or "Escrever" from outside: one asked for before the page opens and one while it
        // is open, each started once, in order.
        function test_composeAskedFromOutside() {
            fakeServices.askCompose({ subject: "Antes" });
            const page = makePage(1000);
            tryVerify(() => composeStarts(page).length === 1);
            compare(composeStarts(page)[0].subject, "Antes");
            fakeServices.askCompose(undefined);
            tryVerify(() => composeStarts(page).length === 2);
            compare(composeStarts(page)[1], "new");
            compare(fakeServices.composeRequests.length, 0);
        }

        function test_pushedPages() {
            const page = makePage(1000);
            mouseClick(findChild(page.view, "menu-contacts"));
            compare(fakeNav.pushes.length, 1);
            compare(fakeNav.pushes[0].properties.services, fakeServices);
            compare(fakeNav.pushes[0].properties.nav, fakeNav);

            // The tab settings belong to this mailbox; when they close, the tabs are read again.
            findChild(page.view, "list-pane").item.openTabSettings();
            compare(fakeNav.pushes.length, 2);
            compare(fakeNav.pushes[1].scopeKey, "repo:ana.souza@kestrim.com.br");
            compare(fakeNav.pushes[1].properties.scope, fakeScope);
            compare(root.mailbox.count("reloadTabs"), 0);
            fakeNav.pop(fakeNav.pushes[1].page);
            tryCompare(root.mailbox, "calls", root.mailbox.calls.concat([["reloadTabs"]]));
        }

        function test_passwordPromptThenStartsAgain() {
            const page = makePage(1000, { accounts: fakeAccounts });
            root.mailbox.passwordExpired = true;
            waitForRendering(page);
            mouseClick(findChild(page.view, "password-banner-update"));
            let dialog = null;
            tryVerify(() => (dialog = page.passwordDialog) !== null && dialog.opened);
            compare(dialog.email, "ana.souza@kestrim.com.br");
            compare(root.mailbox.count("start"), 1);
            dialog.close();
            tryCompare(root.mailbox, "calls", root.mailbox.calls.concat([["start"]]));
        }

        function test_slashFocusesTheSearch() {
            const page = makePage(1000);
            const search = findChild(page.view, "search");
            verify(!search.input.activeFocus);
            findChild(page.view, "list-pane").forceActiveFocus();
            keyClick("/");
            verify(search.input.activeFocus);
            compare(search.text, "");
        }

        function test_narrowComposeButton() {
            const page = makePage(839);
            const fab = findChild(page.view, "compose-fab");
            compare(fab.text, "Escrever");
            mouseClick(fab);
            compare(composeStarts(page), ["new"]);
        }
    }
}
