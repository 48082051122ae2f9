// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrim.Ui
import Kestrim.Accounts

// The open mailbox, laid out by the width it gets: narrow (< 840) with the menu in a drawer and an
// endless list; wide with the side menu and a paged list that the message replaces; pane (>= 1100
// with the reading pane on) with the list 440 wide beside the reading area. The list pane is made
// once and only moved, so a resize keeps its model, delegates and scroll position.
Item {
    id: view

    property var mailbox: null
    property var model: null
    property var scope: null
    property var accounts: null
    property Navigation nav: null
    property var services: null
    property SnackBarHost snackHost: null
    property string address: ""
    property string scopeKey: "repo:" + address
    // Starts a new message (no draft) or the given draft.
    property var startCompose: function (draft) {}
    // The screens placed here, by file.
    property url listPaneSource: "qrc:/qt/qml/Kestrim/Mail/ListPane.qml"
    property url messageViewSource: "qrc:/qt/qml/Kestrim/Mail/MessageView.qml"
    property url messagePageSource: "qrc:/qt/qml/Kestrim/Mail/MessagePage.qml"
    // The message page pushed in the narrow layout, while it is open.
    property Item messagePage: null

    readonly property bool narrow: width < 840
    readonly property bool readingPaneOn: services && services.readingPane ? services.readingPane.value : false
    readonly property bool menuPinned: services && services.menu ? services.menu.value : true
    readonly property bool tabsOn: services && services.inboxTabs ? services.inboxTabs.value : true
    readonly property bool pane: !narrow && width >= 1100 && readingPaneOn
    readonly property bool paged: !narrow
    readonly property string layout: narrow ? "narrow" : pane ? "pane" : "wide"
    readonly property var current: mailbox ? mailbox.current : ({})
    // The holder gives a new folder list with every state; the menus get a new one only when it
    // differs, so their entries are not made again on every check or selection.
    readonly property var holderFolders: mailbox ? mailbox.folders : []
    property var folders: []
    property string foldersText: ""
    function syncFolders() {
        const text = JSON.stringify(holderFolders);
        if (text !== foldersText) {
            foldersText = text;
            folders = holderFolders;
        }
    }
    onHolderFoldersChanged: syncFolders()
    Component.onCompleted: syncFolders()
    readonly property bool folderOpen: current !== undefined && current !== null && current.name !== undefined
    readonly property bool hasSelection: mailbox !== null && mailbox.selectedUid !== undefined && mailbox.selectedUid !== null
    readonly property bool reading: folderOpen && hasSelection
    readonly property bool hasAccount: accounts !== null && accounts !== undefined && accounts.hasAccount === true
    readonly property alias searchField: searchField
    readonly property alias listPane: listPane
    readonly property alias drawer: drawer

    signal passwordRequested()
    signal tabSettingsRequested()
    signal contactsRequested()

    function openMessage(uid, folder) {
        if (!folderOpen)
            return;
        mailbox.selectMessage(uid, folder || null);
        if (!narrow)
            return;
        const page = nav.push(messagePageSource, {
            scope: scope, mailbox: mailbox, folder: folder || current.name, uid: uid, nav: nav,
            services: services, startCompose: startCompose, snackHost: snackHost
        }, scopeKey);
        messagePage = page instanceof Item ? page : null;
    }

    // The folder menu's actions; from the drawer each closes it first.
    function menuAction(action, folder, fromDrawer) {
        if (fromDrawer)
            drawer.close();
        switch (action) {
        case "folder": mailbox.startOpenFolder(folder.name); break;
        case "compose": startCompose(undefined); break;
        case "contacts": contactsRequested(); break;
        case "logout": services.signOut(); break;
        case "accounts": nav.openAccounts(); break;
        case "enableTabs": services.inboxTabs.set(true); break;
        case "toggle": services.menu.toggle(); break;
        }
    }

    // In the narrow layout a selection never outlives the frame in which the list is in front:
    // coming back from the message page, or narrowing a window that showed a message, clears it.
    function checkNarrowSelection() {
        if (narrow && hasSelection && messagePage === null)
            Later.call(clearNarrowSelection);
    }
    function clearNarrowSelection() {
        if (narrow && hasSelection && messagePage === null && visible)
            mailbox.clearSelection();
    }
    onNarrowChanged: checkNarrowSelection()
    onHasSelectionChanged: checkNarrowSelection()
    onMessagePageChanged: checkNarrowSelection()
    onVisibleChanged: {
        checkNarrowSelection();
        if (visible)
            Later.call(focusListIfIdle);
    }

    Binding {
        target: view.model
        when: view.model !== null
        property: "paged"
        value: view.paged
    }

    // Single-key shortcuts belong to this screen: not to compose, a dialog or a menu over it.
    FocusArea {
        id: focusHere
        item: view
    }
    readonly property bool keysHere: view.visible && focusHere.containsFocus

    // The list has the keyboard once the mailbox shows and after each change of folder, unless
    // the user is somewhere else already (compose, a dialog, a field of this screen).
    readonly property string openFolderName: folderOpen ? String(current.name) : ""
    // `left` (optional) is a screen beside this one that has just gone: focus left inside it is idle too.
    function focusListIfIdle(left) {
        if (!visible || !listPane.item)
            return;
        const focused = Window.activeFocusItem;
        // Idle: no focus, focus on a container this screen sits in (the shell's), or on this
        // screen outside a text field.
        const inText = focused instanceof TextInput || focused instanceof TextEdit;
        let idle = focused === null || (focusHere.containsFocus && !inText);
        for (let up = view.parent; up && !idle; up = up.parent)
            idle = up === focused;
        for (let up = focused; left && up && !idle; up = up.parent)
            idle = up === left;
        if (idle)
            listPane.item.focusList();
    }
    onOpenFolderNameChanged: Later.call(focusListIfIdle)
    // A message that closes (back, or an action that took it away) gives the keyboard back to the
    // list, so j/k and Ctrl+Z go on working without a click.
    onReadingChanged: if (!reading) Later.call(focusListIfIdle)

    Shortcut {
        sequence: "/"
        enabled: view.keysHere
        onActivated: searchField.input.forceActiveFocus()
    }

    MailboxCommands {
        id: mailboxCommands
        objectName: "mailbox-commands"
        view: view
    }

    // Ctrl+Z takes back the action a snack bar reports, while it shows.
    Shortcut {
        sequence: "Ctrl+Z"
        enabled: view.keysHere && !!view.snackHost && view.snackHost.currentAction === "Desfazer"
        onActivated: view.snackHost.triggerAction()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        MailboxTitleBar {
            id: titleBar
            objectName: "mailbox-title-bar"
            Layout.fillWidth: true
            narrow: view.narrow
            showsReadingPaneButton: view.width >= 1100
            menuPinned: view.menuPinned
            readingPaneOn: view.readingPaneOn
            folderLabel: view.folderOpen ? view.current.label : ""
            address: view.address
            accounts: view.accounts
            onMenuClicked: view.narrow ? drawer.open() : view.services.menu.toggle()
            onReadingPaneClicked: view.services.readingPane.toggle()
            onCommandsClicked: Commands.showPalette()
            onManageAccounts: view.nav.openAccounts()
        }

        Banner {
            objectName: "password-banner"
            visible: view.mailbox !== null && view.mailbox.passwordExpired
            Layout.fillWidth: true
            text: "A senha de " + view.address + " mudou. Atualize para voltar a receber os e-mails dela."
            iconName: "outlined/lock"
            actions: [
                TextButton {
                    objectName: "password-banner-update"
                    text: "Atualizar senha"
                    Accessible.name: text
                    onClicked: view.passwordRequested()
                }
            ]
        }

        Item {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true

            Slot {
                id: sideMenu
                objectName: "side-menu"
                active: !view.narrow
                fill: false
                height: parent.height
                width: implicitWidth
                sourceComponent: FolderMenu {
                    height: sideMenu.height
                    expanded: view.menuPinned
                    folders: view.folders
                    current: view.current
                    header: view.hasAccount ? spaceSwitcher : null
                    hasAccounts: view.hasAccount
                    hasEnableTabs: !view.tabsOn
                    hasToggle: !view.menuPinned
                    onFolderSelected: (folder) => view.menuAction("folder", folder)
                    onCompose: view.menuAction("compose")
                    onContacts: view.menuAction("contacts")
                    onLogout: view.menuAction("logout")
                    onAccounts: view.menuAction("accounts")
                    onEnableTabs: view.menuAction("enableTabs")
                    onToggle: view.menuAction("toggle")
                }
            }
            Divider {
                objectName: "menu-divider"
                visible: !view.narrow
                vertical: true
                x: sideMenu.width
                height: parent.height
            }

            Item {
                id: main
                x: view.narrow ? 0 : sideMenu.width + 1
                width: parent.width - x
                height: parent.height

                ColumnLayout {
                    id: listColumn
                    objectName: "list-column"
                    width: view.pane ? 440 : parent.width
                    height: parent.height
                    visible: view.narrow || view.pane || !view.reading
                    spacing: 0

                    Item {
                        id: narrowSearchSlot
                        visible: view.narrow
                        Layout.fillWidth: true
                        Layout.preferredHeight: view.narrow ? 56 : 0
                    }
                    Loader {
                        id: listPane
                        objectName: "list-pane"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Component.onCompleted: setSource(view.listPaneSource, {
                                mailbox: view.mailbox, model: view.model, paged: view.paged, scope: view.scope,
                                nav: view.nav, snackHost: view.snackHost, banner: selectAll
                            })
                        onLoaded: Later.call(view.focusListIfIdle)
                        Binding {
                            target: listPane.item
                            when: listPane.item !== null
                            property: "paged"
                            value: view.paged
                        }
                        Connections {
                            target: listPane.item
                            ignoreUnknownSignals: true
                            function onOpenMessage(uid, folder) { view.openMessage(uid, folder); }
                            function onOpenTabSettings() { view.tabSettingsRequested(); }
                            function onTabsOff() { view.services.inboxTabs.set(false); }
                        }
                    }
                }
                Divider {
                    visible: view.pane
                    vertical: true
                    x: 440
                    height: parent.height
                }
                Item {
                    id: readingArea
                    objectName: "reading-area"
                    visible: view.pane || (!view.narrow && view.reading)
                    x: view.pane ? 441 : 0
                    width: parent.width - x
                    height: parent.height

                    EmptyPane {
                        anchors.fill: parent
                        visible: !view.reading
                    }
                    ReadingSlot {
                        anchors.fill: parent
                        active: view.reading && !view.narrow
                        viewSource: view.messageViewSource
                        mailbox: view.mailbox
                        scope: view.scope
                        services: view.services
                        snackHost: view.snackHost
                        startCompose: view.startCompose
                        showBack: !view.pane
                    }
                }
            }
        }
    }

    SelectAllBanner {
        id: selectAll
        objectName: "select-all-banner"
        mailbox: view.mailbox
        model: view.model
        paged: view.paged
    }

    MailSearchField {
        id: searchField
        parent: view.narrow ? narrowSearchSlot : titleBar.searchSlot
        mailbox: view.mailbox
        x: view.narrow ? 8 : 0
        y: parent ? (parent.height - height) / 2 : 0
        width: parent ? (view.narrow ? parent.width - 16 : Math.min(680, parent.width)) : 0
    }

    Fab {
        objectName: "compose-fab"
        visible: view.narrow
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        text: "Escrever"
        icon.name: "edit"
        Accessible.role: Accessible.Button
        Accessible.name: "Escrever"
        onClicked: view.menuAction("compose")
    }

    Component {
        id: spaceSwitcher
        // The folder menu tells it whether it is drawn wide (its `expanded`).
        SpaceSwitcher {
            spaces: view.accounts.spaces
            spaceId: view.accounts.spaceId
            mailbox: view.accounts.mailbox
            onSpaceChosen: (id) => view.accounts.selectSpace(id)
            onMailboxChosen: (email) => view.accounts.selectMailbox(email)
        }
    }

    Drawer {
        id: drawer
        objectName: "menu-drawer"
        edge: Qt.LeftEdge
        leftPadding: 0
        rightPadding: 0

        // Only the narrow layout has a drawer, so the menu's entries exist once on the screen.
        Slot {
            objectName: "drawer-menu"
            anchors.fill: parent
            active: view.narrow
            sourceComponent: FolderMenu {
                fillsParent: true
                expanded: true
                folders: view.folders
                current: view.current
                header: view.hasAccount ? spaceSwitcher : null
                hasAccounts: view.hasAccount
                hasEnableTabs: !view.tabsOn
                hasToggle: !view.menuPinned
                onFolderSelected: (folder) => view.menuAction("folder", folder, true)
                onCompose: view.menuAction("compose", null, true)
                onContacts: view.menuAction("contacts", null, true)
                onLogout: view.menuAction("logout", null, true)
                onAccounts: view.menuAction("accounts", null, true)
                onEnableTabs: view.menuAction("enableTabs", null, true)
                onToggle: view.menuAction("toggle", null, true)
            }
        }
    }
}
