import QtQuick
import Kestrim.Ui
import Kestrim.Mail
import QtQuick.Layouts

// The list side of the mailbox screen: the toolbar, the select-all strip the screen gives, the
// inbox tabs while a tab is open, and the message list, with the keyboard map of the list.
FocusScope {
    id: root

    property var mailbox: null
    // The rows (MessageListModel over `mailbox`).
    property var model: null
    // Pages of 50 (the wide and pane layouts) instead of every loaded message.
    property bool paged: false
    property var scope: null
    property Navigation nav: null
    property SnackBarHost snackHost: null
    // The select-all strip, shown between the toolbar and the list.
    property var banner: null

    readonly property alias actions: mailActions
    readonly property alias list: messageList
    readonly property bool tabOpen: !!mailbox && !!mailbox.category && mailbox.category.id !== undefined
    readonly property var removeActions: mailbox ? MailRules.removeActionsFor(mailbox.current) : []

    signal openMessage(var uid, string folder)
    signal openTabSettings()
    signal tabsOff()

    // Runs an action with its question and done text (see MailActions.run).
    function runAction(actionId, to, uids, done) {
        mailActions.run(actionId, to, uids, done);
    }

    // Gives the list the keyboard.
    function focusList() {
        messageList.view.forceActiveFocus();
    }

    // An action of the list's keys, from elsewhere (the command palette).
    function act(actionId) {
        return listKeys.act(actionId);
    }
    function offers(actionId) {
        return listKeys.offers(actionId);
    }

    objectName: "list-pane"
    Accessible.role: Accessible.Pane
    Accessible.name: "Lista de mensagens"

    onBannerChanged: {
        if (root.banner) {
            root.banner.parent = bannerSlot;
            root.banner.width = Qt.binding(() => bannerSlot.width);
        }
    }
    Component.onCompleted: {
        if (root.banner) {
            root.banner.parent = bannerSlot;
            root.banner.width = Qt.binding(() => bannerSlot.width);
        }
    }

    Keys.onPressed: (event) => {
        event.accepted = listKeys.handle(event, root.Window.activeFocusItem);
    }

    MailActions {
        id: mailActions
        mailbox: root.mailbox
        snackHost: root.snackHost
    }

    ListKeys {
        id: listKeys
        mailbox: root.mailbox
        model: root.model
        list: messageList
        actions: mailActions
        removeActions: root.removeActions
        open: (uid, folder) => root.openMessage(uid, folder)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListToolbar {
            Layout.fillWidth: true
            mailbox: root.mailbox
            model: root.model
            paged: root.paged
            actions: mailActions
            keys: listKeys
        }

        Item {
            id: bannerSlot
            Layout.fillWidth: true
            implicitHeight: root.banner && root.banner.visible ? root.banner.height : 0
        }

        CategoryTabs {
            Layout.fillWidth: true
            visible: root.tabOpen
            tabs: root.mailbox ? root.mailbox.visibleTabs : []
            selected: root.tabOpen ? root.mailbox.category : ({})
            counts: root.mailbox ? root.mailbox.categoryCounts : ({})
            onTabSelected: (id) => root.mailbox.startSelectCategory(id)
            onCustomizeRequested: root.openTabSettings()
            onOffRequested: root.tabsOff()
        }

        MessageList {
            id: messageList
            Layout.fillWidth: true
            Layout.fillHeight: true
            focus: true
            mailbox: root.mailbox
            model: root.model
            paged: root.paged
            actions: mailActions
            keys: listKeys
            removeActions: root.removeActions
            onActivated: (uid, folder) => root.openMessage(uid, folder)
        }
    }
}
