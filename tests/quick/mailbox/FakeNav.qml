// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kestrim.Ui

// Stands in for the shell's navigation: pushed pages are made over `host` and recorded.
Navigation {
    id: nav

    property Item host: null
    property var pushes: []
    property int accountsOpened: 0

    // `page` is a Component or a file, as the shell's navigation takes them.
    function push(page, properties, scopeKey) {
        const component = typeof page.createObject === "function" ? page : Qt.createComponent(page);
        const made = component.createObject(host, properties);
        pushes = pushes.concat([{ source: page, page: made, properties: properties, scopeKey: scopeKey }]);
        return made;
    }
    function pop(page) {
        page.destroy();
    }
    function openAccounts() { accountsOpened += 1; }
    function showLinkMailbox(spaceId) {}
}
