import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A pop-up menu on the surface container, corner radius 4, 8 of padding above and below. Holds
// MenuItem, MenuHeader (rows that cannot be chosen) and MenuDivider.
T.Menu {
    id: control

    // The keyboard focus goes back where it was when the pop-up opened (Qt leaves it on the window).
    property Item focusBeforeOpening: null
    property bool focusBeforeFromKeyboard: false
    onAboutToShow: {
        const holder = control.parent;
        focusBeforeOpening = holder && holder.Window.window ? holder.Window.activeFocusItem : null;
        focusBeforeFromKeyboard = !!focusBeforeOpening && focusBeforeOpening.visualFocus === true;
    }
    onClosed: {
        const target = focusBeforeOpening;
        focusBeforeOpening = null;
        if (!target || !target.visible || !target.enabled || !target.Window.window)
            return;
        const now = target.Window.activeFocusItem;
        let inside = false;
        for (let item = now; item && !inside; item = item.parent)
            inside = item === control.contentItem || item === control.background;
        // Focus somebody moved on purpose (to a field the dialog asked for, say) stays there.
        if (now && now !== target.Window.contentItem && now.visible && !inside && now !== target)
            return;
        target.forceActiveFocus(focusBeforeFromKeyboard ? Qt.TabFocusReason : Qt.PopupFocusReason);
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            Math.min(maximumWidth, contentWidth + leftPadding + rightPadding))
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    property real maximumWidth: 320

    margins: 8
    topPadding: 8
    bottomPadding: 8
    font: Theme.bodyLarge
    delegate: MenuItem {}

    contentItem: ListView {
        // The widest entry decides the menu's width (within maximumWidth).
        implicitWidth: {
            let widest = 0;
            for (let i = 0; i < control.count; ++i) {
                const item = control.itemAt(i);
                if (item)
                    widest = Math.max(widest, item.implicitWidth);
            }
            return widest;
        }
        implicitHeight: contentHeight
        model: control.contentModel
        interactive: Window.window ? contentHeight + control.topPadding + control.bottomPadding > Window.window.height : false
        clip: true
        currentIndex: control.currentIndex

        T.ScrollBar.vertical: ScrollBar {}
    }

    background: Item {
        implicitWidth: 112
        implicitHeight: 16

        Elevation {
            anchors.fill: parent
            level: 2
            radius: 4
        }
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: control.Theme.surfaceContainer
        }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 80 }
    }
}
