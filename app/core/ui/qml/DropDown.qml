pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A drop-down (exposed menu) with the outlined field's look and an optional floating `label`.
// Entries can carry an icon and an icon colour: name the roles with `iconRole` and
// `iconColorRole` (works with arrays of objects and with ListModel).
T.ComboBox {
    id: control

    property string label: ""
    Accessible.name: label
    Accessible.onPressAction: popup.open()
    property string iconRole: ""
    property string iconColorRole: ""
    property bool dense: false

    readonly property bool floating: label !== "" && (currentIndex >= 0 || activeFocus || popup.visible)
    readonly property string currentIcon: iconRole !== "" && currentIndex >= 0 ? entryValue(currentIndex, iconRole) || "" : ""
    readonly property var currentIconColor: iconColorRole !== "" && currentIndex >= 0 ? entryValue(currentIndex, iconColorRole) : undefined

    function entryValue(index, role) {
        if (!model || index < 0)
            return undefined;
        if (Array.isArray(model))
            return model[index] !== undefined && model[index] !== null ? model[index][role] : undefined;
        if (model.get !== undefined) {
            const entry = model.get(index);
            return entry ? entry[role] : undefined;
        }
        return undefined;
    }

    hoverEnabled: true
    font: Theme.bodyLarge
    leftPadding: currentIcon !== "" ? 12 : 16
    rightPadding: 48
    implicitWidth: 240
    implicitHeight: dense ? 40 : 56

    delegate: MenuItem {
        required property int index
        required property var model

        width: ListView.view ? ListView.view.width : implicitWidth
        text: control.textRole !== "" ? (Array.isArray(control.model) ? control.model[index][control.textRole] : model[control.textRole])
                                      : (Array.isArray(control.model) ? control.model[index] : model.display)
        icon.name: control.iconRole !== "" ? (control.entryValue(index, control.iconRole) || "") : ""
        icon.color: control.iconColorRole !== "" && control.entryValue(index, control.iconColorRole) !== undefined
                    ? control.entryValue(index, control.iconColorRole) : "transparent"
        icon.width: 18
        highlighted: control.highlightedIndex === index
        checkable: false
        font: control.font
    }

    indicator: Icon {
        x: control.width - width - 12
        y: (control.height - height) / 2
        name: "arrow_drop_down"
        size: 24
        rotation: control.popup.visible ? 180 : 0
        color: control.enabled ? Theme.onSurfaceVariant : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
    }

    contentItem: Row {
        spacing: 12

        Icon {
            visible: control.currentIcon !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: control.currentIcon
            size: 18
            color: control.currentIconColor !== undefined ? control.currentIconColor : Theme.onSurfaceVariant
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (control.currentIcon !== "" ? 30 : 0)
            text: control.displayText
            font: control.font
            color: control.enabled ? Theme.onSurface : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
            elide: Text.ElideRight
        }
    }

    background: Item {
        implicitWidth: 240
        implicitHeight: control.dense ? 40 : 56

        TextMetrics {
            id: labelMetrics
            font: Theme.bodySmall
            text: control.label
        }
        NotchedOutline {
            anchors.fill: parent
            borderWidth: control.activeFocus || control.popup.visible ? 2 : 1
            borderColor: !control.enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
                         : control.activeFocus || control.popup.visible ? Theme.primary
                         : control.hovered ? Theme.onSurface : Theme.outline
            notchStart: 12
            notchWidth: control.floating ? labelMetrics.width + 8 : 0
        }
        Text {
            textFormat: Text.PlainText
            visible: control.label !== ""
            x: 16
            y: control.floating ? -height / 2 : (parent.height - height) / 2
            text: control.label
            font.family: Theme.bodySmall.family
            font.pixelSize: control.floating ? Theme.bodySmall.pixelSize : Theme.bodyLarge.pixelSize
            color: control.activeFocus || control.popup.visible ? Theme.primary : Theme.onSurfaceVariant
            opacity: control.floating || control.currentIndex < 0 ? 1 : 0
        }
    }

    popup: T.Popup {
        y: control.height + 2
        width: control.width
        implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 320)
        topPadding: 8
        bottomPadding: 8
        margins: 8

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.delegateModel
            currentIndex: control.highlightedIndex
            highlightMoveDuration: 0

            T.ScrollBar.vertical: ScrollBar {}
        }

        background: Item {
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
    }
}
