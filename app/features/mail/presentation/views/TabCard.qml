// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrim.Ui
import Kestrim.Mail

// One inbox tab on the tab settings screen: built-in tabs can be hidden (all but "primary"),
// custom ones edited and deleted; opened, it lists the senders that always go to the tab.
Card {
    id: card

    /** The tab map: id, name, icon, color, hidden, builtin. */
    property var tab: ({})
    /** The tab's rules: {sender, category} maps. */
    property var rules: []
    /** Kept by the page, so a new state does not close an open card. */
    property bool expanded: false
    /** The TabsSettingsCubit. */
    property var settings: null
    /** Waits for a holder operation and shows its failure (the page's result handler). */
    property var show: function (request) {}

    readonly property string tabId: tab.id || ""
    readonly property bool builtin: tab.builtin === true
    readonly property bool hidden: tab.hidden === true
    readonly property color disabledColor: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)

    signal expandToggled()
    signal editRequested(var tab)
    signal deleteRequested(var tab)

    function subtitle() {
        const parts = new Array();
        if (builtin)
            parts.push("Padrão");
        if (hidden)
            parts.push("escondida");
        const count = rules.length;
        if (count === 1)
            parts.push("1 remetente");
        else if (count > 1)
            parts.push(count + " remetentes");
        else if (!builtin)
            parts.push("nenhum remetente ainda");
        return parts.join(" · ");
    }

    objectName: "tab-card-" + tabId
    kind: Card.Outlined
    padding: 0
    Accessible.role: Accessible.Grouping
    Accessible.name: tab.name || ""

    contentItem: Column {
        ListRow {
            objectName: "tab-row-" + card.tabId
            width: parent.width
            radius: 12
            title: card.tab.name || ""
            subtitle: card.subtitle()
            titleColor: card.hidden ? card.disabledColor : Theme.onSurface
            Accessible.role: Accessible.Button
            Accessible.checkable: true
            Accessible.checked: card.expanded
            onClicked: card.expandToggled()
            leading: Component {
                Icon {
                    name: MailRules.categoryIcon(card.tab)
                    size: 24
                    color: card.hidden ? card.disabledColor : MailRules.tabColor(card.tab, Theme.primary)
                }
            }
            trailing: Component {
                Row {
                    spacing: 0

                    Switch {
                        objectName: "show-" + card.tabId
                        visible: card.builtin
                        anchors.verticalCenter: parent.verticalCenter
                        enabled: card.tabId !== "primary"
                        checked: !card.hidden
                        tooltip: card.tabId === "primary" ? "A Principal sempre aparece"
                                                          : card.hidden ? "Mostrar aba" : "Esconder aba"
                        // One per card: a screen reader hears which tab.
                        Accessible.name: card.tabId === "primary" ? tooltip : tooltip + " " + (card.tab.name || "")
                        onToggled: {
                            const shown = checked;
                            // The holder's answer decides; until then the switch shows the stored value.
                            checked = Qt.binding(() => !card.hidden);
                            card.show(card.settings.requestSetHidden(card.tab, !shown));
                        }
                    }
                    IconButton {
                        objectName: "edit-" + card.tabId
                        visible: !card.builtin
                        anchors.verticalCenter: parent.verticalCenter
                        icon.name: "edit"
                        tooltip: "Editar aba"
                        Accessible.name: tooltip + " " + (card.tab.name || "")
                        onClicked: card.editRequested(card.tab)
                    }
                    IconButton {
                        objectName: "delete-" + card.tabId
                        visible: !card.builtin
                        anchors.verticalCenter: parent.verticalCenter
                        icon.name: "delete_outline"
                        tooltip: "Apagar aba"
                        Accessible.name: tooltip + " " + (card.tab.name || "")
                        onClicked: card.deleteRequested(card.tab)
                    }
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "expand_more"
                        size: 24
                        color: Theme.onSurfaceVariant
                        rotation: card.expanded ? 180 : 0
                    }
                }
            }
        }

        Column {
            objectName: "tab-body-" + card.tabId
            visible: card.expanded
            x: 16
            width: parent.width - 32
            bottomPadding: 16
            spacing: 8

            Label {
                text: "Sempre vão para esta aba:"
                textStyle: Theme.labelLarge
            }
            Label {
                visible: card.rules.length === 0
                width: parent.width
                text: "Ninguém ainda. Adicione um e-mail (ana@loja.com.br) ou um domínio inteiro (@loja.com.br)."
                textStyle: Theme.bodySmall
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Flow {
                visible: card.rules.length > 0
                width: parent.width
                spacing: 6

                Repeater {
                    model: card.rules

                    delegate: RuleChip {
                        required property var modelData
                        sender: modelData.sender
                        onRemoveClicked: card.show(card.settings.requestRemoveSender(modelData.sender))
                    }
                }
            }
            AddSender {
                width: parent.width
                tab: card.tab
                onSenderAdded: (sender) => card.show(card.settings.requestAddSender(sender, card.tab))
            }
        }
    }
}
