import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// An icon button (standard, filled, tonal or outlined) with an optional tooltip. The container is
// the icon size plus 8 on each side. A checkable one shows its `checked` state.
T.Button {
    id: control

    enum Kind { Standard, Filled, Tonal, Outlined }

    property int kind: IconButton.Standard
    property string tooltip: ""
    property int iconSize: 24
    property color iconColor: {
        if (!enabled)
            return Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38);
        switch (kind) {
        case IconButton.Filled:
            return checkable && !checked ? Theme.primary : Theme.onPrimary;
        case IconButton.Tonal:
            return checkable && !checked ? Theme.onSurfaceVariant : Theme.onSecondaryContainer;
        case IconButton.Outlined:
            return checked ? Theme.inverseOnSurface : Theme.onSurfaceVariant;
        default:
            return checked ? Theme.primary : Theme.onSurfaceVariant;
        }
    }
    property color containerColor: {
        if (kind === IconButton.Standard)
            return "transparent";
        if (!enabled)
            return kind === IconButton.Outlined ? "transparent"
                                                : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12);
        switch (kind) {
        case IconButton.Filled:
            return checkable && !checked ? Theme.surfaceContainerHighest : Theme.primary;
        case IconButton.Tonal:
            return checkable && !checked ? Theme.surfaceContainerHighest : Theme.secondaryContainer;
        default:
            return checked ? Theme.inverseSurface : "transparent";
        }
    }

    // Enter activates as Space does, and so does an assistive technology's press.
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()
    Accessible.onPressAction: activate()
    function activate() {
        if (checkable) {
            toggle();
            toggled();
        }
        clicked();
    }
    hoverEnabled: true
    padding: 8
    icon.width: iconSize
    icon.height: iconSize
    implicitWidth: iconSize + 16
    implicitHeight: iconSize + 16
    Accessible.name: text !== "" ? text : tooltip

    contentItem: Icon {
        name: control.icon.name
        size: control.iconSize
        color: control.iconColor
    }

    background: Rectangle {
        radius: width / 2
        color: control.containerColor
        border.width: control.kind === IconButton.Outlined && !control.checked ? 1 : 0
        border.color: control.enabled ? Theme.outline : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)

        StateLayer {
            anchors.fill: parent
            radius: width / 2
            baseColor: control.iconColor
            hovered: control.hovered
            pressed: control.down
            focused: control.visualFocus
        }
    }

    // Made on the first hover only: lists hold many of these buttons, and most are never hovered.
    LazyToolTip {
        text: control.tooltip
        shown: control.hovered && !control.down
    }
}
