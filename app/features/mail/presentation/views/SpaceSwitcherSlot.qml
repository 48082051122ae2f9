// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// The space switcher at the top of the folder menu, when the accounts module provides it.
Loader {
    id: slot

    property var accounts: null
    property string address: ""
    property bool wide: true

    function switcherComponent() {
        const component = Qt.createComponent("qrc:/qt/qml/Kestrim/Accounts/SpaceSwitcher.qml");
        return component.status === Component.Ready ? component : null;
    }

    objectName: "space-switcher-slot"
    active: accounts !== null && accounts !== undefined && accounts.hasAccount === true
    sourceComponent: switcherComponent()
    onLoaded: {
        const props = { accounts: accounts, account: accounts.account, mailbox: address };
        for (const key in props) {
            if (key in item)
                item[key] = props[key];
        }
    }

    Binding {
        target: slot.item
        when: slot.item !== null && ("expanded" in slot.item)
        property: "expanded"
        value: slot.wide
    }
    Connections {
        target: slot.item
        ignoreUnknownSignals: true
        function onSpaceSelected(id) { slot.accounts.selectSpace(id); }
        function onMailboxSelected(address) { slot.accounts.selectMailbox(address); }
    }
}
