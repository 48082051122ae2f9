pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui

// The inbox tabs bar. When every tab's natural width fits, the tabs share the width equally;
// otherwise they scroll sideways ("tabs-scroll"), unselected ones at most 112 wide, the selected
// one at full width and revealed in the middle, with the edges fading where more tabs lie.
Rectangle {
    id: bar

    // Tab maps (id, name, icon, color, hidden) in order: the mailbox's visible tabs.
    property var tabs: []
    // The open tab (a map with its id).
    property var selected: ({})
    // Tab id to {total, unseen}; a missing entry counts as 0.
    property var counts: ({})

    signal tabSelected(string id)
    signal customizeRequested()
    signal offRequested()

    readonly property string selectedId: selected && selected.id !== undefined ? String(selected.id) : ""
    readonly property var naturalWidths: {
        const out = [];
        for (let i = 0; i < tabs.length; ++i)
            out.push(naturalWidth(tabs[i]));
        return out;
    }
    readonly property real naturalSum: naturalWidths.reduce((a, b) => a + b, 0)
    readonly property bool fits: naturalSum <= area.width
    // Each tab's width as laid out.
    readonly property var widths: {
        const out = [];
        for (let i = 0; i < tabs.length; ++i) {
            if (fits)
                out.push(tabs.length > 0 ? area.width / tabs.length : 0);
            else if (String(tabs[i].id) === selectedId)
                out.push(naturalWidths[i]);
            else
                out.push(Math.min(naturalWidths[i], 112));
        }
        return out;
    }
    property bool fadeLeft: false
    property bool fadeRight: false

    /** @brief Gives the keyboard focus to the tab at `index`, when there is one. */
    function focusTab(index) {
        if (index < 0 || index >= list.count)
            return;
        list.positionViewAtIndex(index, ListView.Contain);
        const tab = list.itemAtIndex(index);
        if (tab)
            tab.forceActiveFocus(Qt.TabFocusReason);
    }

    function countOf(id) {
        const entry = bar.counts ? bar.counts[id] : undefined;
        return entry ? Number(entry.unseen) : 0;
    }

    function naturalWidth(tab) {
        return metrics.advanceWidth(tab.name) + 40 + (countOf(tab.id) >= 1 ? 40 : 0) + 8;
    }

    function updateFades() {
        if (bar.fits || !bar.visible) {
            bar.fadeLeft = false;
            bar.fadeRight = false;
            return;
        }
        const offset = list.contentX - list.originX;
        const greatest = Math.max(0, list.contentWidth - list.width);
        bar.fadeLeft = offset > 1;
        bar.fadeRight = offset < greatest - 1;
    }

    // Scrolls the selected tab to the middle of the visible area.
    function reveal(animate) {
        if (!bar.visible || bar.fits) {
            updateFades();
            return;
        }
        let start = 0;
        let index = -1;
        for (let i = 0; i < bar.tabs.length; ++i) {
            if (String(bar.tabs[i].id) === bar.selectedId) {
                index = i;
                break;
            }
            start += bar.widths[i];
        }
        if (index < 0) {
            updateFades();
            return;
        }
        const greatest = Math.max(0, list.contentWidth - list.width);
        const target = Math.max(0, Math.min(greatest, start + bar.widths[index] / 2 - list.width / 2)) + list.originX;
        revealAnimation.stop();
        if (animate) {
            revealAnimation.to = target;
            revealAnimation.start();
        } else {
            list.contentX = target;
            updateFades();
        }
    }

    objectName: "category-tabs"
    implicitHeight: 48
    color: Theme.surface
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Abas da caixa de entrada"

    onSelectedIdChanged: Later.call(bar.reveal, true)
    // A new width or a bar shown again places the selected tab at once.
    onFitsChanged: Later.call(bar.reveal, false)
    onVisibleChanged: Later.call(bar.reveal, false)
    Component.onCompleted: Later.call(bar.reveal, false)

    FontMetrics {
        id: metrics
        font.family: Theme.bodyMedium.family
        font.pixelSize: Theme.bodyMedium.pixelSize
        font.weight: 600
    }

    Item {
        id: area
        anchors.left: parent.left
        anchors.right: menuButton.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 1

        ListView {
            id: list
            objectName: bar.fits ? "tabs-row" : "tabs-scroll"
            anchors.fill: parent
            orientation: ListView.Horizontal
            interactive: !bar.fits
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: bar.tabs
            cacheBuffer: 2000
            delegate: CategoryTab {
                required property var modelData
                required property int index
                width: bar.widths[index] !== undefined ? bar.widths[index] : 0
                height: ListView.view.height
                category: modelData
                count: bar.countOf(modelData.id)
                selected: String(modelData.id) === bar.selectedId
                onClicked: bar.tabSelected(String(modelData.id))
                // A tab reached by Tab comes into view.
                onActiveFocusChanged: if (activeFocus) ListView.view.positionViewAtIndex(index, ListView.Contain)
                // The arrows move between tabs as in any tab bar; Tab still visits each.
                Keys.onLeftPressed: bar.focusTab(index - 1)
                Keys.onRightPressed: bar.focusTab(index + 1)
            }
            onContentXChanged: bar.updateFades()
            onContentWidthChanged: bar.updateFades()
            onWidthChanged: Later.call(bar.reveal, false)

            NumberAnimation {
                id: revealAnimation
                target: list
                property: "contentX"
                duration: 250
                easing.type: Easing.OutCubic
                onFinished: bar.updateFades()
            }
        }

        // Without opacity masks, the edges fade into the bar's own colour.
        Rectangle {
            objectName: "fade-left"
            visible: bar.fadeLeft
            anchors.left: parent.left
            height: parent.height
            width: parent.width * 0.08
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: bar.color }
                GradientStop { position: 1; color: Qt.rgba(bar.color.r, bar.color.g, bar.color.b, 0) }
            }
        }
        Rectangle {
            objectName: "fade-right"
            visible: bar.fadeRight
            anchors.right: parent.right
            height: parent.height
            width: parent.width * 0.08
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(bar.color.r, bar.color.g, bar.color.b, 0) }
                GradientStop { position: 1; color: bar.color }
            }
        }
    }

    IconButton {
        id: menuButton
        objectName: "tabs-menu"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        iconSize: 20
        icon.name: "more_vert"
        tooltip: "Opções das abas"
        Accessible.role: Accessible.ButtonMenu
        onClicked: menu.open()

        Menu {
            id: menu
            objectName: "tabs-options"
            y: menuButton.height

            MenuItem {
                objectName: "tabs-customize"
                text: "Personalizar abas"
                onTriggered: bar.customizeRequested()
            }
            MenuItem {
                objectName: "tabs-off"
                text: "Desligar abas"
                onTriggered: bar.offRequested()
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.outlineVariant
    }
}
