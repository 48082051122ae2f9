// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import Kestrim.Accounts

// "Abas da Entrada": the inbox tabs of the open mailbox and the senders that fill them. Works
// through its own TabsSettingsCubit; when it is closed the mailbox screen reads the tabs again.
Rectangle {
    id: page
    objectName: "tabsSettingsPage"

    /** The MailScope of the open mailbox: address, createTabsSettings(owner). */
    property var scope: null
    /** The shell's navigation (pop). */
    property Navigation nav: null
    /** The TabsSettingsCubit; made from the scope unless given. */
    property var settings: null
    /** Which cards are open, by tab id: cards are made again on every new state. */
    property var expanded: ({})
    /** The dialog opened last, while it is open. */
    property var currentDialog: null

    readonly property bool loaded: settings !== null && settings.hasConfig
    readonly property var tabs: loaded ? settings.tabs : []
    /** The card just opened, kept in view while it grows. */
    property string revealing: ""
    property alias snackHost: snackHost

    color: Theme.surface

    // The result handler: waits for a holder operation and shows its failure, if the page is still there.
    function show(request) {
        const host = snackHost;
        request.then(host, function (message) {
            if (typeof message === "string" && message !== "")
                host.show(message);
        });
    }

    function toggle(tabId, card) {
        const next = Object.assign({}, expanded);
        next[tabId] = !next[tabId];
        expanded = next;
        revealing = next[tabId] ? tabId : "";
    }

    // Scrolls just enough to show the whole card (an opened card near the bottom grows out of view).
    function reveal(card) {
        const bottom = card.mapToItem(list, 0, card.height).y + list.y + 16;
        const top = card.mapToItem(list, 0, 0).y + list.y;
        const view = scroller.height;
        let y = scroller.contentY;
        if (bottom > y + view)
            y = bottom - view;
        if (top < y)
            y = top;
        // The content height catches up on the next layout pass; the card's own edges are what count.
        scroller.contentY = Math.max(0, y);
    }

    function openDialog(component, properties) {
        const dialog = component.createObject(page, properties);
        const host = page;
        dialog.closed.connect(function () {
            // A dialog also closes while it is destroyed with the page; then there is nothing to do.
            if (dialog.visible === undefined)
                return;
            if (host.currentDialog === dialog)
                host.currentDialog = null;
            dialog.destroy();
        });
        page.currentDialog = dialog;
        dialog.open();
        return dialog;
    }

    function editTab(tab) {
        const dialog = openDialog(tabDialog, { editing: tab || null });
        dialog.saved.connect(saved => page.show(page.settings.requestSaveTab(saved)));
    }

    function confirmDelete(tab) {
        const dialog = openDialog(deleteDialog, { tab: tab });
        dialog.confirmed.connect(() => page.show(page.settings.requestDeleteTab(tab)));
    }

    Component.onCompleted: {
        if (settings === null && scope !== null)
            settings = scope.createTabsSettings(page);
        if (settings !== null)
            settings.requestLoad();
    }
    Component.onDestruction: {
        if (settings !== null && settings.close !== undefined)
            settings.close();
    }

    Component {
        id: tabDialog
        TabDialog {}
    }
    Component {
        id: deleteDialog

        Dialog {
            id: confirm

            property var tab: ({})
            signal confirmed()

            objectName: "delete-tab-dialog"
            title: "Apagar a aba " + (tab.name || "") + "?"
            preferredWidth: 400

            Label {
                width: parent.width
                text: "As mensagens não são apagadas: voltam para as abas de sempre. Os remetentes desta aba deixam de ter regra."
                textStyle: Theme.bodyMedium
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
            }

            actions: [
                TextButton {
                    objectName: "cancel-delete-tab"
                    text: "Cancelar"
                    onClicked: confirm.close()
                },
                FilledButton {
                    objectName: "confirm-delete-tab"
                    text: "Apagar"
                    onClicked: {
                        confirm.confirmed();
                        confirm.close();
                    }
                }
            ]
        }
    }

    Command {
        commandId: "tabs-new"
        text: "Nova aba"
        group: "Abas da Entrada"
        enabled: page.loaded
        onTriggered: page.editTab(null)
    }
    Command {
        commandId: "tabs-back"
        text: "Voltar para a caixa"
        group: "Abas da Entrada"
        onTriggered: if (page.nav) page.nav.pop(page)
    }

    TopAppBar {
        id: appBar
        width: parent.width
        leading: "back"
        title: "Abas da Entrada"
        subtitle: page.scope ? page.scope.address : ""
        onLeadingClicked: if (page.nav) page.nav.pop(page)
    }

    Item {
        id: body
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        CircularProgress {
            objectName: "tabsLoading"
            anchors.centerIn: parent
            visible: !page.loaded && page.settings !== null && page.settings.loading
        }

        Column {
            objectName: "tabsFailed"
            anchors.centerIn: parent
            width: Math.min(400, parent.width - 48)
            visible: !page.loaded && page.settings !== null && !page.settings.loading
            spacing: 16

            Label {
                objectName: "tabsError"
                width: parent.width
                text: page.settings && page.settings.error !== "" ? page.settings.error
                                                                  : "Não foi possível carregar as abas."
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textStyle: Theme.bodyLarge
            }
            OutlinedButton {
                objectName: "retry-tabs"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Tentar de novo"
                onClicked: page.settings.requestLoad()
            }
        }

        Flickable {
            id: scroller
            objectName: "tabsScroller"
            visible: page.loaded
            anchors.fill: parent
            contentWidth: width
            contentHeight: list.implicitHeight + 16 + 96
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: list
                width: Math.min(720, scroller.width - 32)
                x: (scroller.width - width) / 2
                y: 16
                spacing: 8

                Label {
                    width: parent.width
                    bottomPadding: 8
                    text: "Crie abas para separar o que importa (clientes, contas, escola...) e diga de quem são as mensagens de cada uma. Esconder uma aba padrão manda o que era dela para a Principal."
                    textStyle: Theme.bodySmall
                    color: Theme.onSurfaceVariant
                    wrapMode: Text.Wrap
                }

                Repeater {
                    model: KeyedList {
                        source: page.tabs
                    }

                    delegate: TabCard {
                        required property string key
                        width: list.width
                        tab: page.tabs.find(t => t.id === key) || ({})
                        rules: {
                            page.tabs; // read again on every new state
                            return page.settings.rulesOf(key);
                        }
                        settings: page.settings
                        show: page.show
                        expanded: page.expanded[key] === true
                        onExpandToggled: page.toggle(key, this)
                        onHeightChanged: if (page.revealing === key) page.reveal(this)
                        onEditRequested: (tab) => page.editTab(tab)
                        onDeleteRequested: (tab) => page.confirmDelete(tab)
                    }
                }
            }
        }
    }

    Fab {
        objectName: "new-tab"
        visible: page.loaded
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        text: "Nova aba"
        icon.name: "add"
        onClicked: page.editTab(null)
    }

    SnackBarHost {
        id: snackHost
        objectName: "snackHost"
        anchors.fill: parent
        bottomMargin: 88
    }
}
