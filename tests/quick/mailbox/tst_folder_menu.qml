// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Mail

Item {
    id: root
    width: 400
    height: 900

    readonly property var folders: [
        { name: "INBOX", role: "inbox", label: "Entrada", unseen: 5, main: true },
        { name: "All", role: "all", label: "Todos os e-mails", unseen: 0, main: false },
        { name: "Sent", role: "sent", label: "Enviados", unseen: 0, main: true },
        { name: "Trash", role: "trash", label: "Lixeira", unseen: 0, main: true },
        { name: "Clientes/2024", role: "other", label: "2024", unseen: 2, main: false }
    ]

    Component {
        id: menuComponent
        FolderMenu {
            height: root.height
            folders: root.folders
            current: root.folders[0]
        }
    }

    TestCase {
        name: "FolderMenu"
        when: windowShown

        function makeMenu(props) {
            const menu = createTemporaryObject(menuComponent, root, props || {});
            verify(menu);
            waitForRendering(menu);
            return menu;
        }

        // The shown entries' keys, top to bottom.
        function entries(menu) {
            const column = findChild(menu, "menuHeader").parent;
            const keys = [];
            for (let i = 0; i < column.children.length; ++i) {
                const child = column.children[i];
                if (child.visible && child.objectName !== "" && child.objectName !== "menuHeader")
                    keys.push(child.objectName);
            }
            return keys;
        }

        function test_mainFoldersFirstThenMoreThenFixedEntries() {
            const menu = makeMenu();
            compare(entries(menu), ["folder-INBOX", "folder-Sent", "folder-Trash", "folders-more",
                                    "menu-contacts", "signOut"]);
            compare(findChild(menu, "folders-more").label, "Mais");
            verify(findChild(menu, "menu-compose").visible);

            mouseClick(findChild(menu, "folders-more"));
            waitForRendering(menu);
            compare(entries(menu), ["folder-INBOX", "folder-Sent", "folder-Trash", "folders-more",
                                    "folder-All", "folder-Clientes/2024", "menu-contacts", "signOut"]);
            compare(findChild(menu, "folders-more").label, "Menos");
            mouseClick(findChild(menu, "folders-more"));
            verify(!findChild(menu, "folder-All"));
        }

        function test_optionalEntries() {
            const menu = makeMenu({ hasAccounts: true, hasEnableTabs: true });
            const keys = entries(menu);
            compare(keys.slice(keys.indexOf("menu-contacts")),
                    ["menu-contacts", "menu-enable-tabs", "menu-accounts", "signOut"]);
            compare(findChild(menu, "menu-enable-tabs").label, "Ligar abas da Entrada");
            compare(findChild(menu, "menu-accounts").label, "Contas e espaços");
        }

        function test_onlyMainFoldersHaveNoMoreEntry() {
            const menu = makeMenu({ folders: root.folders.filter(f => f.main) });
            verify(!findChild(menu, "folders-more").visible);
        }

        function test_openLessUsedFolderStaysShown() {
            const menu = makeMenu({ current: root.folders[1] });
            const all = findChild(menu, "folder-All");
            verify(all && all.visible);
            verify(all.selected);
            verify(!findChild(menu, "folder-INBOX").selected);
            compare(findChild(menu, "folders-more").label, "Menos");
            // "Menos" cannot hide the folder that is open.
            mouseClick(findChild(menu, "folders-more"));
            verify(findChild(menu, "folder-All").visible);
        }

        function test_countsInWideAndRail() {
            const menu = makeMenu();
            const inbox = findChild(menu, "folder-INBOX");
            compare(findChild(inbox, "count").text, "5");
            compare(findChild(inbox, "label").font.weight, Font.Bold);
            verify(!findChild(inbox, "dot").visible);
            const sent = findChild(menu, "folder-Sent");
            verify(!findChild(sent, "count").visible);
            compare(findChild(sent, "label").font.weight, Font.Normal);

            menu.expanded = false;
            tryCompare(menu, "width", 72);
            verify(!menu.wide);
            verify(findChild(inbox, "dot").visible);
            verify(!findChild(inbox, "count").visible);
            compare(inbox.tooltipText, "Entrada (5)");
            verify(!findChild(sent, "dot").visible);
            compare(sent.tooltipText, "Enviados");
            mouseMove(inbox);
            tryVerify(() => findChild(inbox, "tooltip").visible);
        }

        function test_railMoreExpandsWithLessUsedShown() {
            const menu = makeMenu({ expanded: false, hasToggle: true });
            let toggles = 0;
            menu.toggle.connect(() => { toggles += 1; menu.expanded = true; });
            mouseClick(findChild(menu, "folders-more"));
            compare(toggles, 1);
            verify(menu.showMore);
            // The content keeps the rail form until 240 is available.
            verify(!menu.wide);
            verify(!findChild(menu, "folder-All"));
            tryVerify(() => menu.wide);
            verify(findChild(menu, "folder-All").visible);
            compare(findChild(menu, "folders-more").label, "Menos");
        }

        function test_widthAnimatesBetweenRailAndExpanded() {
            const menu = makeMenu();
            compare(menu.width, 256);
            menu.expanded = false;
            verify(menu.width > 72);
            verify(!menu.wide);
            tryCompare(menu, "width", 72);
            menu.expanded = true;
            tryVerify(() => menu.width > 72 && menu.width < 240);
            verify(!menu.wide);
            tryCompare(menu, "width", 256);
            verify(menu.wide);
        }

        function test_actions() {
            const menu = makeMenu({ hasAccounts: true, hasEnableTabs: true });
            const got = [];
            menu.folderSelected.connect(f => got.push("folder:" + f.name));
            menu.compose.connect(() => got.push("compose"));
            menu.contacts.connect(() => got.push("contacts"));
            menu.accounts.connect(() => got.push("accounts"));
            menu.enableTabs.connect(() => got.push("tabs"));
            menu.logout.connect(() => got.push("logout"));
            for (const key of ["folder-Sent", "menu-compose", "menu-contacts", "menu-enable-tabs", "menu-accounts",
                               "signOut"])
                mouseClick(findChild(menu, key));
            compare(got, ["folder:Sent", "compose", "contacts", "tabs", "accounts", "logout"]);
        }
    }
}
