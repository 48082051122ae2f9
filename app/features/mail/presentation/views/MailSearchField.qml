// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui

// The rounded search box: Enter hands the text to the mailbox's search, the filter menu inserts
// filter words, and the field empties itself when the search ends. Escape leaves the search.
TextField {
    id: field

    property var mailbox: null
    // The filter words the menu offers, in order.
    readonly property var filters: [
        { value: "de:", label: "De (remetente)", icon: "person_outline" },
        { value: "para:", label: "Para (destinatário)", icon: "outlined/forward_to_inbox" },
        { value: "assunto:", label: "Assunto", icon: "subject" },
        { value: "não lidos", label: "Não lidos", icon: "outlined/mark_email_unread" },
        { value: "com anexo", label: "Com anexo", icon: "attach_file" },
        { value: "depois:", label: "Depois de (dd/mm/aaaa)", icon: "outlined/event" },
        { value: "antes:", label: "Antes de (dd/mm/aaaa)", icon: "outlined/event_busy" }
    ]
    readonly property string followedQuery: mailbox ? mailbox.query : ""

    function addFilter(value) {
        let next = text.replace(/\s+$/, "");
        if (next !== "")
            next += " ";
        next += value;
        if (!value.endsWith(":"))
            next += " ";
        text = next;
        input.cursorPosition = next.length;
        input.forceActiveFocus();
    }

    function submit() {
        if (mailbox)
            mailbox.startSearch(text);
    }

    function leave() {
        if (mailbox && mailbox.query !== "")
            mailbox.startClearSearch();
        else
            clear();
    }

    objectName: "search"
    variant: TextField.Filled
    dense: true
    radius: 28
    showIndicator: false
    fillColor: Theme.surfaceContainerHigh
    leadingIcon: "search"
    placeholderText: "Pesquisar e-mail"
    inputMethodHints: Qt.ImhNoPredictiveText
    Component.onCompleted: text = followedQuery

    onAccepted: submit()
    onFollowedQueryChanged: {
        if (followedQuery === "" && text !== "")
            clear();
    }
    Keys.onEscapePressed: (event) => {
        if (text === "" && followedQuery === "") {
            event.accepted = false;
            return;
        }
        leave();
    }

    trailing: Component {
        IconButton {
            id: filtersButton
            objectName: "search-filters"
            icon.name: "tune"
            tooltip: "Filtros da busca"
            Accessible.name: "Filtros da busca"
            onClicked: {
                filterMenus.active = true;
                (filterMenus.object as Menu).open();
            }

            // Made on first use: most runs never open it. An Instantiator, as Qt 6.4 makes a bound
            // component through it (not through a Loader).
            Instantiator {
                id: filterMenus
                active: false
                delegate: Menu {
                    objectName: "search-filter-menu"
                    parent: filtersButton
                    y: filtersButton.height
                    MenuItem {
                        objectName: "filter-0"
                        text: field.filters[0].label
                        icon.name: field.filters[0].icon
                        onTriggered: field.addFilter(field.filters[0].value)
                    }
                    MenuItem {
                        objectName: "filter-1"
                        text: field.filters[1].label
                        icon.name: field.filters[1].icon
                        onTriggered: field.addFilter(field.filters[1].value)
                    }
                    MenuItem {
                        objectName: "filter-2"
                        text: field.filters[2].label
                        icon.name: field.filters[2].icon
                        onTriggered: field.addFilter(field.filters[2].value)
                    }
                    MenuItem {
                        objectName: "filter-3"
                        text: field.filters[3].label
                        icon.name: field.filters[3].icon
                        onTriggered: field.addFilter(field.filters[3].value)
                    }
                    MenuItem {
                        objectName: "filter-4"
                        text: field.filters[4].label
                        icon.name: field.filters[4].icon
                        onTriggered: field.addFilter(field.filters[4].value)
                    }
                    MenuItem {
                        objectName: "filter-5"
                        text: field.filters[5].label
                        icon.name: field.filters[5].icon
                        onTriggered: field.addFilter(field.filters[5].value)
                    }
                    MenuItem {
                        objectName: "filter-6"
                        text: field.filters[6].label
                        icon.name: field.filters[6].icon
                        onTriggered: field.addFilter(field.filters[6].value)
                    }
                }
            }
        }
    }

    HoverHandler {
        id: hover
    }
    LazyToolTip {
        text: "Pesquisar e-mail (/)"
        shown: hover.hovered && !field.input.activeFocus
    }
}
