// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// The contacts: a search over the service's list, shown row by row. Rows are read-only.
Rectangle {
    id: page
    objectName: "contacts-page"

    /** The root services: createContacts(owner). */
    property var services: null
    property Navigation nav: null
    /** The ContactsCubit, made when the page is built. */
    property var contacts: null

    readonly property bool loading: contacts ? contacts.loading : false
    readonly property bool failed: contacts ? contacts.hasError : false

    color: Theme.surface

    Component.onCompleted: {
        if (services)
            contacts = services.createContacts(page)
        if (contacts)
            contacts.startSearch("")
        search.forceActiveFocus()
    }
    Component.onDestruction: {
        if (contacts)
            contacts.close()
    }

    Command {
        commandId: "contacts-search"
        text: "Buscar contatos"
        group: "Contatos"
        onTriggered: search.forceActiveFocus()
    }
    Command {
        commandId: "contacts-back"
        text: "Voltar para a caixa"
        group: "Contatos"
        onTriggered: if (page.nav) page.nav.pop(page)
    }

    TopAppBar {
        id: topBar
        objectName: "contacts-topbar"
        width: parent.width
        leading: "back"
        title: "Contatos"
        onLeadingClicked: {
            if (page.nav)
                page.nav.pop(page)
        }
    }

    TextField {
        id: search
        objectName: "contacts-search"
        anchors.top: topBar.bottom
        anchors.topMargin: 12
        x: 12
        width: parent.width - 24
        leadingIcon: "search"
        placeholderText: "Buscar por nome ou e-mail"
        Accessible.role: Accessible.EditableText
        Accessible.name: "Buscar por nome ou e-mail"
        onTextChanged: {
            if (page.contacts)
                page.contacts.queryChanged(text)
        }
    }

    Item {
        id: progressSlot
        anchors.top: search.bottom
        anchors.topMargin: 12
        width: parent.width
        height: 4

        LinearProgress {
            objectName: "contacts-progress"
            anchors.fill: parent
            visible: page.loading
            indeterminate: true
            Accessible.name: "Carregando contatos"
        }
    }

    Text {
        objectName: "contacts-error"
        textFormat: Text.PlainText
        anchors.top: progressSlot.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 24
        visible: page.failed
        text: page.contacts ? page.contacts.error : ""
        font: Theme.bodyLarge
        color: Theme.onSurfaceVariant
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    ListView {
        id: list
        objectName: "contacts-list"
        anchors.top: progressSlot.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: !page.failed
        clip: true
        model: page.contacts ? page.contacts.items : null
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: true
        keyNavigationEnabled: true
        currentIndex: -1
        // Focus from the keyboard lands on a row, so the ring shows where the arrows start.
        onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
        Accessible.role: Accessible.List
        Accessible.name: "Contatos"
        T.ScrollBar.vertical: ScrollBar {}

        delegate: ListRow {
            id: row
            required property int index
            required property string name
            required property string badge
            required property string detail

            objectName: "contact-row"
            width: ListView.view.width
            title: name
            subtitle: detail
            focusPolicy: Qt.NoFocus
            highlighted: ListView.isCurrentItem && list.activeFocus
            Accessible.role: Accessible.ListItem
            Accessible.name: detail !== "" ? name + ", " + detail : name
            leading: Component {
                Avatar {
                    size: 40
                    text: row.badge
                }
            }
        }
    }
}
