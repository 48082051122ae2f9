pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import Kestrim.Mail
import QtQuick.Layouts

// The bar above the message list: check-all, the checked count and the actions while messages
// are checked; refresh, or the search header, otherwise; the page range and page buttons when
// paged. It takes no room when it has nothing to show.
Rectangle {
    id: bar

    property var mailbox: null
    // The rows shown (MessageListModel): count, checkedRows, anyCheckedUnread, anyCheckedUnflagged, uids().
    property var model: null
    property bool paged: false
    property var actions: null
    // The keyboard map (key hints in tooltips); may be null.
    property var keys: null

    readonly property bool selecting: !!mailbox && mailbox.selecting
    readonly property bool searching: !!mailbox && mailbox.searching
    readonly property bool shown: paged || selecting || searching
    readonly property int rows: model ? model.count : 0
    readonly property int checkedRows: model ? model.checkedRows : 0
    readonly property var removeActions: mailbox ? MailRules.removeActionsFor(mailbox.current) : []
    readonly property var toggleActions: model ? MailRules.toggleActions(model.anyCheckedUnread, model.anyCheckedUnflagged) : []
    // The action buttons are made again only when what they offer changes, not on every check.
    readonly property var offeredActions: selecting ? removeActions.concat(toggleActions) : []
    readonly property string offeredKey: offeredActions.map(a => a.id + ":" + a.tooltip + ":" + a.icon).join("|")
    property var shownActions: []
    onOfferedKeyChanged: shownActions = offeredActions
    Component.onCompleted: shownActions = offeredActions

    function tooltip(action) {
        return bar.keys ? bar.keys.tooltip(action.tooltip, action.id) : action.tooltip;
    }

    // Unchecks everything when any visible row is checked, else adds the visible rows to the checks.
    function toggleAll() {
        if (bar.checkedRows > 0) {
            bar.mailbox.setCheckedUids([]);
            return;
        }
        const merged = bar.mailbox.checkedUids.slice();
        const uids = bar.model.uids();
        for (let i = 0; i < uids.length; ++i) {
            if (merged.indexOf(uids[i]) < 0)
                merged.push(uids[i]);
        }
        bar.mailbox.setCheckedUids(merged);
    }

    objectName: "list-toolbar"
    visible: shown
    implicitHeight: shown ? 44 : 0
    color: Theme.surface
    Accessible.role: Accessible.ToolBar
    Accessible.name: "Ações da lista"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.bottomMargin: 1
        spacing: 4

        CheckBox {
            objectName: "check-all"
            visible: bar.paged || bar.selecting
            enabled: bar.rows > 0
            tristate: true
            checkState: bar.checkedRows === 0 ? Qt.Unchecked
                        : bar.checkedRows >= bar.rows ? Qt.Checked : Qt.PartiallyChecked
            // The holder decides; the box follows its state.
            ownerDecides: true
            Accessible.name: "Marcar todas (Ctrl+A)"
            onClicked: bar.toggleAll()
        }

        Text {
            objectName: "checked-count"
            textFormat: Text.PlainText
            visible: bar.selecting
            text: bar.mailbox ? Format.formatCount(bar.mailbox.checkedCount) : ""
            font: Theme.titleSmall
            color: Theme.onSurface
            rightPadding: 8
        }

        // A plain row holds the buttons that come and go: Qt 6.4's row layout can lay out a child
        // that a repeater has just destroyed (a crash when the menu's width animates meanwhile).
        Row {
            spacing: 4
            Repeater {
                model: bar.shownActions
                IconButton {
                    required property var modelData
                    objectName: "action-" + modelData.id
                    icon.name: modelData.icon
                    tooltip: bar.tooltip(modelData)
                    Accessible.name: modelData.tooltip
                    onClicked: bar.actions.run(modelData.id, null, undefined)
                }
            }
        }

        MoveToButton {
            visible: bar.selecting
            mailbox: bar.mailbox
            onChosen: (folder) => bar.actions.run("move", folder, undefined)
        }

        IconButton {
            objectName: "refresh"
            visible: !bar.selecting && !bar.searching
            icon.name: "refresh"
            tooltip: "Atualizar"
            onClicked: bar.mailbox.startRefresh()
        }

        IconButton {
            objectName: "clear-search"
            visible: !bar.selecting && bar.searching
            icon.name: "close"
            tooltip: "Fechar busca"
            onClicked: bar.mailbox.startClearSearch()
        }
        Text {
            objectName: "search-title"
            textFormat: Text.PlainText
            visible: !bar.selecting && bar.searching
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            text: "Resultados para “" + (bar.mailbox ? bar.mailbox.query : "") + "”"
            font: Theme.titleSmall
            color: Theme.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Item {
            Layout.fillWidth: true
            visible: bar.selecting || !bar.searching
        }

        Text {
            objectName: "page-range"
            textFormat: Text.PlainText
            readonly property bool shown: bar.paged && bar.rows > 0 && !bar.selecting
            visible: shown
            text: shown ? MailRules.pageRangeText(bar.mailbox.viewPage, bar.rows, bar.mailbox.total, bar.mailbox.loadedCount) : ""
            font: Theme.bodySmall
            color: Theme.onSurfaceVariant
            rightPadding: 4
        }
        IconButton {
            objectName: "prev-page"
            visible: bar.paged && bar.rows > 0 && !bar.selecting
            enabled: !!bar.mailbox && bar.mailbox.viewPage >= 2
            icon.name: "chevron_left"
            tooltip: "Mais recentes"
            onClicked: bar.mailbox.prevPage()
        }
        IconButton {
            objectName: "next-page"
            visible: bar.paged && bar.rows > 0 && !bar.selecting
            enabled: !!bar.mailbox && bar.mailbox.hasNextPage && !bar.mailbox.loading
            icon.name: "chevron_right"
            tooltip: "Mais antigas"
            onClicked: bar.mailbox.startNextPage()
        }

        Text {
            objectName: "results-count"
            textFormat: Text.PlainText
            readonly property bool shown: !bar.paged && bar.searching && !!bar.mailbox && bar.mailbox.total > 0
            visible: shown
            text: shown ? MailRules.resultsText(bar.mailbox.total) : ""
            font: Theme.bodySmall
            color: Theme.onSurfaceVariant
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.outlineVariant
    }
}
