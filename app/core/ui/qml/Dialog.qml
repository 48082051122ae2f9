pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A modal dialog: a title in the headline style, content that scrolls when taller than the
// window, and action buttons at the bottom right. Its width is fixed (`preferredWidth`, 560 by
// default, narrower only when the window is). Children go into the content column; `actions`
// takes the buttons.
T.Dialog {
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

    property real preferredWidth: 560
    default property alias body: bodyColumn.data
    property alias actions: actionRow.data
    property alias bodySpacing: bodyColumn.spacing

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth, implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    width: Math.min(preferredWidth, parent ? parent.width - 48 : preferredWidth)
    height: Math.min(implicitHeight, parent ? parent.height - 48 : implicitHeight)
    padding: 24
    topPadding: title !== "" ? 16 : 24
    bottomPadding: 0
    font: Theme.bodyMedium

    header: Text {
        textFormat: Text.PlainText
        visible: control.title !== ""
        text: control.title
        font: control.Theme.headlineSmall
        color: control.Theme.onSurface
        wrapMode: Text.Wrap
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
    }

    contentItem: Flickable {
        id: flickable
        clip: contentHeight > height
        implicitWidth: bodyColumn.implicitWidth
        implicitHeight: bodyColumn.implicitHeight
        contentWidth: width
        contentHeight: bodyColumn.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        Column {
            id: bodyColumn
            width: flickable.width
            spacing: 16
        }

        T.ScrollBar.vertical: ScrollBar {}
    }

    footer: Item {
        implicitHeight: actionRow.children.length > 0 ? actionRow.implicitHeight + 48 : 24

        Row {
            id: actionRow
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
        }
    }

    background: Item {
        Elevation {
            anchors.fill: parent
            level: 3
            radius: 28
        }
        Rectangle {
            anchors.fill: parent
            radius: 28
            color: control.Theme.surfaceContainerHigh
        }
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(control.Theme.scrim.r, control.Theme.scrim.g, control.Theme.scrim.b, 0.32)
        Behavior on opacity {
            NumberAnimation { duration: 150 }
        }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.92; to: 1; duration: 150; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 }
    }
}
