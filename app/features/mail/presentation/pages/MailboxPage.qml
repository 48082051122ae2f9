// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui
import Kestrim.App

// The screen of one open mailbox. It owns the mailbox holder, its message list and the compose
// host for as long as it lives, shows the loading view, the changed-password screen or the
// mailbox, ends the session once when the service stops accepting it, follows the inbox-tabs
// preference and answers the desktop shell's actions with a new message.
Rectangle {
    id: page

    property var scope: null
    property var accounts: null
    property Navigation nav: null
    property var services: null

    // The screens this one places, by file; screen tests put stand-ins in their place.
    property url listPaneSource: "qrc:/qt/qml/Kestrim/Mail/ListPane.qml"
    property url messageViewSource: "qrc:/qt/qml/Kestrim/Mail/MessageView.qml"
    property url messagePageSource: "qrc:/qt/qml/Kestrim/Mail/MessagePage.qml"
    property url tabsSettingsSource: "qrc:/qt/qml/Kestrim/Mail/TabsSettingsPage.qml"
    property url contactsSource: "qrc:/qt/qml/Kestrim/Contacts/ContactsPage.qml"
    property url passwordDialogSource: "qrc:/qt/qml/Kestrim/Accounts/PasswordDialog.qml"
    property url composeLayerSource: "qrc:/qt/qml/Kestrim/Compose/ComposeLayer.qml"

    property var mailbox: null
    property var listModel: null
    property var composeHost: null
    property var shellActions: null
    // The scope is bound to no mailbox when the account could not be read; the texts still name one.
    readonly property string address: scope && scope.address !== "" ? scope.address
                                      : accounts && accounts.mailbox ? accounts.mailbox
                                      : services && services.auth ? services.auth.email : ""
    // Pushed pages of this mailbox are tied to its scope and leave with it.
    readonly property string scopeKey: "repo:" + (scope ? scope.address : "")
    readonly property bool ready: mailbox !== null && mailbox.ready
    readonly property bool sessionExpired: mailbox !== null && mailbox.sessionExpired
    readonly property bool tabsPreference: services && services.inboxTabs ? services.inboxTabs.value : true
    readonly property alias snackHost: snacks
    readonly property MailboxView view: viewLoader.item as MailboxView
    readonly property ComposeLayerBase composeItem: composeLayer.item as ComposeLayerBase
    readonly property BrandLoading loadingItem: stateLoader.item as BrandLoading
    readonly property PasswordExpired expiredItem: stateLoader.item as PasswordExpired
    // Pages pushed from here whose closing the screen waits for.
    property Item tabsPage: null
    // The password prompt while it is open.
    property var passwordDialog: null
    property bool alive: true

    // A new message (no draft) or the given draft, in the floating window or on a page.
    function startCompose(draft) {
        if (composeItem)
            composeItem.startCompose(draft);
        else
            composeLayer.pending = composeLayer.pending.concat([draft]);
    }

    // New messages asked for from outside the window (a mailto link, the desktop's "Escrever").
    function takeAsked() {
        if (!services || typeof services.takeComposeRequests !== "function")
            return;
        for (const draft of services.takeComposeRequests())
            startCompose(draft);
    }

    // Asks for the mailbox's new password; afterwards opens the mailbox again.
    function askPassword() {
        if (!accounts)
            return;
        const component = Qt.createComponent(passwordDialogSource);
        const dialog = component.createObject(page, { accounts: accounts, email: address });
        if (!dialog)
            return;
        passwordDialog = dialog;
        dialog.closed.connect(function () {
            dialog.destroy();
            if (page.alive)
                page.passwordDialog = null;
            if (page.alive && page.mailbox)
                page.mailbox.startMailbox();
        });
        dialog.open();
    }

    function openTabSettings() {
        const pushed = nav.push(tabsSettingsSource, { scope: scope, nav: nav }, scopeKey);
        tabsPage = pushed instanceof Item ? pushed : null;
    }
    // The tab settings closed: take their tabs, or start over when they cannot be read.
    onTabsPageChanged: {
        if (tabsPage === null && alive && mailbox)
            mailbox.startReloadTabs();
    }

    function openContacts() {
        nav.push(contactsSource, { services: services, nav: nav });
    }

    objectName: "mailbox-page"
    color: Theme.surface

    Component.onCompleted: {
        if (!scope || typeof scope.createMailbox !== "function")
            return;
        // Everything the view needs exists before `mailbox` is set, as that may show the view at once.
        const made = scope.createMailbox(page);
        listModel = scope.createMessageList(page, made);
        composeHost = services.createComposeHost(page);
        if (typeof services.createShellActions === "function")
            shellActions = services.createShellActions(page);
        mailbox = made;
        mailbox.startMailbox();
        takeAsked();
    }
    Component.onDestruction: {
        alive = false;
        for (const holder of [mailbox, composeHost]) {
            if (holder && typeof holder.close === "function")
                holder.close();
        }
    }

    onSessionExpiredChanged: {
        if (sessionExpired)
            services.auth.endSession();
    }
    onTabsPreferenceChanged: {
        if (mailbox)
            mailbox.startSetTabs(tabsPreference);
    }

    // The compose window gave up the keyboard as it closed: the list takes it, so that j/k and
    // Ctrl+Z ("Desfazer" on the snack bar of a send) work at once.
    Connections {
        target: page.composeHost
        function onStateChanged() {
            if (page.composeHost && !page.composeHost.isOpen && page.view)
                Later.call(() => {
                    if (page.alive && page.view)
                        page.view.focusListIfIdle(composeLayer);
                });
        }
    }
    Connections {
        target: page.shellActions
        ignoreUnknownSignals: true
        function onAction(kind) { page.startCompose(undefined); }
    }
    Connections {
        target: page.services
        ignoreUnknownSignals: true
        function onComposeRequested() { page.takeAsked(); }
    }

    // The views below come from their files, with bindings to what they show handed in, so
    // nothing here reads this file's ids from inside a component (Qt 6.4's Loader makes no
    // component bound to its file). A Loader sizes its item before the item first lays out.
    function showState() {
        if (stateLoader.shown === "")
            stateLoader.source = "";
        else if (stateLoader.shown === "expired")
            stateLoader.setSource("PasswordExpired.qml", { address: Qt.binding(() => page.address) });
        else
            stateLoader.setSource("qrc:/qt/qml/Kestrim/App/BrandLoading.qml", {
                message: Qt.binding(() => page.mailbox ? page.mailbox.error : "")
            });
    }
    function showView() {
        if (!viewLoader.wanted) {
            viewLoader.source = "";
            return;
        }
        viewLoader.setSource("MailboxView.qml", {
            mailbox: Qt.binding(() => page.mailbox),
            model: Qt.binding(() => page.listModel),
            scope: Qt.binding(() => page.scope),
            accounts: Qt.binding(() => page.accounts),
            nav: Qt.binding(() => page.nav),
            services: Qt.binding(() => page.services),
            snackHost: snacks,
            address: Qt.binding(() => page.address),
            scopeKey: Qt.binding(() => page.scopeKey),
            listPaneSource: Qt.binding(() => page.listPaneSource),
            messageViewSource: Qt.binding(() => page.messageViewSource),
            messagePageSource: Qt.binding(() => page.messagePageSource),
            startCompose: page.startCompose
        });
    }

    Loader {
        id: stateLoader
        anchors.fill: parent
        // One value for what shows, so a change makes its view once.
        readonly property string shown: page.mailbox === null || page.ready ? ""
                                        : page.mailbox.passwordExpired ? "expired" : "loading"
        onShownChanged: page.showState()
        Component.onCompleted: page.showState()
    }
    Connections {
        target: page.loadingItem
        function onRetry() { page.mailbox.startMailbox(); }
    }
    Connections {
        target: page.expiredItem
        function onUpdatePassword() { page.askPassword(); }
        function onRetry() { page.mailbox.startMailbox(); }
    }

    Loader {
        id: viewLoader
        objectName: "mailbox-view"
        anchors.fill: parent
        readonly property bool wanted: page.ready
        onWantedChanged: page.showView()
        Component.onCompleted: page.showView()
    }
    Connections {
        target: page.view
        function onPasswordRequested() { page.askPassword(); }
        function onTabSettingsRequested() { page.openTabSettings(); }
        function onContactsRequested() { page.openContacts(); }
    }

    Loader {
        id: composeLayer
        objectName: "compose-slot"
        // Made beside the first rows rather than before them; a message asked for meanwhile waits.
        property var pending: []
        asynchronous: true
        anchors.fill: parent
        onLoaded: {
            page.composeItem.shortcutsEnabled = Qt.binding(() => page.view !== null && page.view.keysHere === true);
            const drafts = pending;
            pending = [];
            for (const draft of drafts)
                page.composeItem.startCompose(draft);
        }
        Component.onCompleted: setSource(page.composeLayerSource, {
            host: page.composeHost, accounts: page.accounts, services: page.services, nav: page.nav,
            snackHost: snacks, mailboxOpen: true
        })
    }

    SnackBarHost {
        id: snacks
        anchors.fill: parent
    }
}
