// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Ui
import Kestrim.Mail

Item {
    id: root
    width: 1000
    height: 200

    readonly property var builtin: [
        { id: "primary", name: "Principal", icon: "inbox", color: "", hidden: false },
        { id: "promotions", name: "Promoções", icon: "local_offer", color: "", hidden: false },
        { id: "social", name: "Social", icon: "people", color: "#1e88e5", hidden: false }
    ]

    function manyTabs(n) {
        const out = [];
        for (let i = 0; i < n; ++i)
            out.push({ id: "t" + i, name: "Aba com um nome comprido " + i, icon: "work", color: "", hidden: false });
        return out;
    }

    Component {
        id: barComponent
        CategoryTabs {
            property var chosen: []
            property int customized: 0
            property int switchedOff: 0
            width: root.width
            onTabSelected: (id) => chosen = chosen.concat([id])
            onCustomizeRequested: customized += 1
            onOffRequested: switchedOff += 1
        }
    }

    TestCase {
        name: "CategoryTabs"
        when: windowShown

        function makeBar(tabs, selected, counts, width) {
            root.width = width || 1000;
            const bar = createTemporaryObject(barComponent, root, { tabs: tabs, selected: selected, counts: counts || {} });
            verify(bar);
            waitForRendering(bar);
            return bar;
        }

        function test_shortTabsShareTheWidth() {
            const bar = makeBar(root.builtin, root.builtin[0], { primary: { total: 10, unseen: 2 } });
            compare(bar.height, 48);
            verify(bar.fits);
            verify(!findChild(bar, "tabs-scroll"));
            const share = (bar.width - findChild(bar, "tabs-menu").width) / 3;
            for (const id of ["primary", "promotions", "social"])
                fuzzyCompare(findChild(bar, "tab-" + id).width, share, 0.5);
            verify(!bar.fadeLeft);
            verify(!bar.fadeRight);
            mouseClick(findChild(bar, "tab-social"));
            compare(bar.chosen, ["social"]);
        }

        function test_manyTabsScrollAndRevealTheSelected() {
            const tabs = manyTabs(12);
            const bar = makeBar(tabs, tabs[6], {}, 700);
            verify(!bar.fits);
            const scroller = findChild(bar, "tabs-scroll");
            verify(scroller);
            for (let i = 0; i < tabs.length; ++i) {
                const tab = findChild(bar, "tab-t" + i);
                if (!tab)
                    continue;
                if (i === 6)
                    fuzzyCompare(tab.width, bar.naturalWidth(tabs[6]), 0.5);
                else
                    compare(tab.width, 112);
            }
            verify(bar.naturalWidth(tabs[6]) > 112);
            // The selected tab sits in the middle of the scroller.
            const selected = findChild(bar, "tab-t6");
            tryVerify(() => Math.abs(selected.mapToItem(scroller, 0, 0).x + selected.width / 2 - scroller.width / 2) < 1);
            verify(bar.fadeLeft);
            verify(bar.fadeRight);
            verify(findChild(bar, "fade-left").visible);
        }

        function test_aBarWidenedLaterStillCentresTheSelectedTab() {
            const tabs = manyTabs(12);
            const bar = makeBar(tabs, tabs[6], {}, 60);
            root.width = 700;
            const scroller = findChild(bar, "tabs-scroll");
            const selected = findChild(bar, "tab-t6");
            tryVerify(() => Math.abs(selected.mapToItem(scroller, 0, 0).x + selected.width / 2 - scroller.width / 2) < 1);
        }

        function test_fadesAtTheEnds() {
            const tabs = manyTabs(12);
            const bar = makeBar(tabs, tabs[0], {}, 700);
            const scroller = findChild(bar, "tabs-scroll");
            tryVerify(() => !bar.fadeLeft && bar.fadeRight);
            scroller.contentX = scroller.originX + scroller.contentWidth - scroller.width;
            tryVerify(() => bar.fadeLeft && !bar.fadeRight);
            verify(findChild(bar, "fade-left").visible);
            verify(!findChild(bar, "fade-right").visible);
        }

        function test_changingTheSelectedTabRevealsIt() {
            const tabs = manyTabs(12);
            const bar = makeBar(tabs, tabs[0], {}, 700);
            const scroller = findChild(bar, "tabs-scroll");
            compare(scroller.contentX, scroller.originX);
            bar.selected = tabs[11];
            tryCompare(scroller, "contentX", scroller.originX + scroller.contentWidth - scroller.width, 2000);
        }

        function test_badges_data() {
            return [
                { tag: "1000 shows 999+", count: 1000, badge: "999+", weight: 600 },
                { tag: "7 shows 7", count: 7, badge: "7", weight: 600 },
                { tag: "none shows no badge", count: 0, badge: "", weight: Font.Normal }
            ];
        }

        function test_badges(data) {
            const bar = makeBar(root.builtin, root.builtin[0], { promotions: { total: 2000, unseen: data.count } });
            const tab = findChild(bar, "tab-promotions");
            const badge = findChild(tab, "tab-badge");
            compare(badge.visible, data.badge !== "");
            if (data.badge !== "")
                compare(badge.text, data.badge);
            compare(findChild(tab, "tab-name").font.weight, data.weight);
            // The selected tab is bold even without unread mail.
            compare(findChild(findChild(bar, "tab-primary"), "tab-name").font.weight, 600);
        }

        function test_tabColours() {
            const bar = makeBar(root.builtin, root.builtin[2], { social: { total: 3, unseen: 3 }, primary: { total: 1, unseen: 1 } });
            const social = findChild(bar, "tab-social");
            compare(social.tint, Qt.color("#1e88e5"));
            compare(findChild(social, "tab-badge").color, Qt.color("#1e88e5"));
            compare(findChild(social, "tab-badge").textColor, Qt.color("white"));
            // No colour: the theme's primary.
            compare(findChild(bar, "tab-primary").tint, bar.Theme.primary);
        }

        // Tabs are Tab stops in order, then the menu; Space and Enter choose one; a click chooses
        // without taking the focus, so the ring only ever follows the keyboard.
        function test_keyboard() {
            const bar = makeBar(root.builtin, root.builtin[0], {});
            const tabs = ["primary", "promotions", "social"].map(id => findChild(bar, "tab-" + id));
            const ring = findChild(tabs[1], "focusRing");
            mouseClick(tabs[1]);
            compare(bar.chosen, ["promotions"]);
            verify(!tabs[1].activeFocus);
            verify(!ring.visible);

            tabs[0].forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Tab);
            verify(tabs[1].activeFocus);
            verify(ring.visible);
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_Tab);
            verify(tabs[2].activeFocus);
            verify(!ring.visible);
            keyClick(Qt.Key_Return);
            compare(bar.chosen, ["promotions", "promotions", "social"]);
            keyClick(Qt.Key_Tab);
            verify(findChild(bar, "tabs-menu").activeFocus);
        }

        function test_tabReachedByKeyboardComesIntoView() {
            const tabs = manyTabs(12);
            const bar = makeBar(tabs, tabs[0], {}, 700);
            const scroller = findChild(bar, "tabs-scroll");
            findChild(bar, "tab-t0").forceActiveFocus(Qt.TabFocusReason);
            for (let i = 1; i < 12; ++i) {
                keyClick(Qt.Key_Tab);
                const tab = findChild(bar, "tab-t" + i);
                verify(tab.activeFocus);
                const x = tab.mapToItem(scroller, 0, 0).x;
                verify(x >= -0.5 && x + tab.width <= scroller.width + 0.5, "tab " + i + " in view");
            }
        }

        function test_menu_data() {
            return [
                { tag: "customise", item: "tabs-customize", customized: 1, off: 0 },
                { tag: "switch off", item: "tabs-off", customized: 0, off: 1 }
            ];
        }

        function test_menu(data) {
            const bar = makeBar(root.builtin, root.builtin[0], {});
            const button = findChild(bar, "tabs-menu");
            compare(button.tooltip, "Opções das abas");
            mouseClick(button);
            const menu = findChild(bar, "tabs-options");
            tryVerify(() => menu.opened);
            compare(menu.itemAt(0).text, "Personalizar abas");
            compare(menu.itemAt(1).text, "Desligar abas");
            compare(menu.itemAt(0).height, 48);
            mouseClick(findChild(bar, data.item));
            compare(bar.customized, data.customized);
            compare(bar.switchedOff, data.off);
        }
    }
}
