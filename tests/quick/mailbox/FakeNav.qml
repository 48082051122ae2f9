// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Stands in for the shell's navigation: pushed pages are made over `host` and recorded.
QtObject {
    id: nav

    property Item host: null
    property var pushes: []
    property int accountsOpened: 0

    function push(component, properties, scopeKey) {
        const page = component.createObject(host, properties);
        pushes = pushes.concat([{ page: page, properties: properties, scopeKey: scopeKey }]);
        return page;
    }
    function pop(page) {
        page.destroy();
    }
    function openAccounts() { accountsOpened += 1; }
    function showLinkMailbox(spaceId) {}
}
