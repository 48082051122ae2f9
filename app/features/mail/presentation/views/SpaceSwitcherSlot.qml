// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// The space switcher at the top of the folder menu, made from its file so the menu does not
// depend on every piece of the accounts module.
Loader {
    id: slot

    property var accounts: null
    property bool wide: true

    objectName: "space-switcher-slot"
    Component.onCompleted: setSource("qrc:/qt/qml/Kestrim/Accounts/SpaceSwitcher.qml", {})

    Binding {
        target: slot.item
        when: slot.item !== null
        property: "spaces"
        value: slot.accounts ? slot.accounts.spaces : []
    }
    Binding {
        target: slot.item
        when: slot.item !== null
        property: "spaceId"
        value: slot.accounts ? slot.accounts.spaceId : ""
    }
    Binding {
        target: slot.item
        when: slot.item !== null
        property: "mailbox"
        value: slot.accounts ? slot.accounts.mailbox : ""
    }
    Binding {
        target: slot.item
        when: slot.item !== null
        property: "expanded"
        value: slot.wide
    }
    Connections {
        target: slot.item
        ignoreUnknownSignals: true
        function onSpaceChosen(id) { slot.accounts.selectSpace(id); }
        function onMailboxChosen(email) { slot.accounts.selectMailbox(email); }
    }
}
