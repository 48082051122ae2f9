// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Ui
import Kestrim.Accounts

Item {
    id: root
    width: 900
    height: 700

    function mailboxes(list) {
        return list.map(m => ({ email: m, primary: false, provider: m.endsWith("gmail.com") ? "gmail" : "" }))
    }
    readonly property var spaces: [
        { id: "p", name: "Pessoal", color: "#3366CC", icon: "person", mailboxes: mailboxes(["ana@kestrim.com.br", "ana@gmail.com"]) },
        { id: "t", name: "Trabalho", color: "not-hex", icon: "rocket", mailboxes: mailboxes(["loja@kestrim.com.br"]) },
        { id: "v", name: "Vazio", color: "#FF112233", icon: "home", mailboxes: [] }
    ]

    Component {
        id: switcherComponent
        SpaceSwitcher {
            width: 256
            spaces: root.spaces
        }
    }
    Component {
        id: buttonComponent
        MailboxSwitcherButton {
            spaces: root.spaces
        }
    }

    TestCase {
        name: "Switchers"
        when: windowShown

        function tilesOf(switcher) {
            const found = []
            for (const s of root.spaces) {
                for (const m of s.mailboxes) {
                    const tile = findChild(switcher, "mailbox-tile-" + m.email)
                    if (tile && tile.visible)
                        found.push(m.email)
                }
            }
            return found
        }

        function test_wideShowsChipsAndTilesOnlyForTwoOrMoreMailboxes() {
            const switcher = createTemporaryObject(switcherComponent, root, { spaceId: "p", mailbox: "ana@gmail.com" })
            for (const name of ["Pessoal", "Trabalho", "Vazio"])
                verify(findChild(switcher, "space-" + name), name)
            verify(findChild(switcher, "space-Pessoal").selected)
            verify(!findChild(switcher, "space-Trabalho").selected)
            compare(tilesOf(switcher), ["ana@kestrim.com.br", "ana@gmail.com"])
            verify(findChild(switcher, "mailbox-tile-ana@gmail.com").selected)

            switcher.spaceId = "t"
            switcher.mailbox = "loja@kestrim.com.br"
            compare(tilesOf(switcher), [])
        }

        function test_choosingReportsIds() {
            const switcher = createTemporaryObject(switcherComponent, root, { spaceId: "p", mailbox: "ana@kestrim.com.br" })
            const spaceSpy = createTemporaryObject(spyComponent, root, { target: switcher, signalName: "spaceChosen" })
            const mailboxSpy = createTemporaryObject(spyComponent, root, { target: switcher, signalName: "mailboxChosen" })
            mouseClick(findChild(switcher, "space-Trabalho"))
            compare(spaceSpy.signalArguments[0][0], "t")
            mouseClick(findChild(switcher, "mailbox-tile-ana@gmail.com"))
            compare(mailboxSpy.signalArguments[0][0], "ana@gmail.com")
        }

        function test_narrowShowsOneDotPerSpace() {
            const switcher = createTemporaryObject(switcherComponent, root, { spaceId: "t", expanded: false })
            const dot = findChild(switcher, "space-dot-Trabalho")
            verify(dot && dot.visible)
            verify(dot.selected)
            verify(!findChild(switcher, "space-dot-Pessoal").selected)
            // A colour that is not hexadecimal falls back to the brand colour.
            compare(dot.spaceColor, Qt.color("#E0A526"))
            // Eight digits: the alpha byte is ignored.
            compare(findChild(switcher, "space-dot-Vazio").spaceColor, Qt.color("#112233"))
        }

        function test_buttonLabelFollowsWidthAndSpace_data() {
            return [
                { tag: "wide", compact: false, mailbox: "ana@gmail.com", label: "Pessoal · ana@gmail.com" },
                { tag: "narrow", compact: true, mailbox: "ana@gmail.com", label: "Pessoal" },
                { tag: "no space", compact: false, mailbox: "outra@x.com", label: "outra@x.com" },
            ]
        }
        function test_buttonLabelFollowsWidthAndSpace(data) {
            const button = createTemporaryObject(buttonComponent, root, { compact: data.compact, mailbox: data.mailbox })
            compare(button.label, data.label)
        }

        function test_menuListsEverySpaceAndManage() {
            const button = createTemporaryObject(buttonComponent, root, { mailbox: "ana@gmail.com" })
            const manageSpy = createTemporaryObject(spyComponent, root, { target: button, signalName: "manage" })
            const chosenSpy = createTemporaryObject(spyComponent, root, { target: button, signalName: "mailboxChosen" })
            mouseClick(button)
            const menu = findChild(button, "current-space-menu")
            tryVerify(() => menu.opened)
            // 3 headers, 3 mailboxes, "Nenhuma caixa", divider, manage.
            compare(menu.count, 9)
            compare(menu.itemAt(2).text, "ana@gmail.com  Gmail")
            compare(menu.itemAt(6).text, "Nenhuma caixa")
            verify(!menu.itemAt(6).enabled)
            menu.itemAt(4).triggered()
            compare(chosenSpy.signalArguments[0][0], "loja@kestrim.com.br")
            menu.itemAt(8).triggered()
            compare(manageSpy.count, 1)
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }
}
