import QtQuick
import Kestrim.Ui
import Kestrim.Mail

// One inbox tab: icon, name and unread count in the tab's colour, underlined when selected.
PageTab {
    id: tab

    // The tab as a map: id, name, icon, color.
    property var category: ({})
    property int count: 0
    readonly property color tint: MailRules.tabColor(category, Theme.primary)

    objectName: "tab-" + category.id
    name: count > 0 ? category.name + ", " + count + (count === 1 ? " não lida" : " não lidas") : category.name

    StateLayer {
        anchors.fill: parent
        baseColor: tab.tint
        hovered: tab.hovered
        pressed: tab.down
        focused: tab.visualFocus
        // Tabs sit edge to edge in a clipping list: the ring goes inside.
        ringOffset: -3
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 3
        color: tab.selected ? tab.tint : "transparent"
    }

    Item {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 6
            // The name takes what room is left after the icon and the badge.
            readonly property real room: parent.width - icon.width - spacing
                                         - (badge.visible ? badge.width + spacing : 0)

            Icon {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                name: MailRules.categoryIcon(tab.category)
                size: 18
                color: tab.selected ? tab.tint : Theme.onSurfaceVariant
            }
            Text {
                objectName: "tab-name"
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, Math.min(implicitWidth, content.room))
                text: tab.category.name
                font.family: Theme.bodyMedium.family
                font.pixelSize: Theme.bodyMedium.pixelSize
                font.weight: tab.selected || tab.count > 0 ? 600 : Font.Normal
                color: tab.selected ? tab.tint : Theme.onSurface
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            CountBadge {
                id: badge
                objectName: "tab-badge"
                anchors.verticalCenter: parent.verticalCenter
                visible: tab.count > 0
                count: tab.count
                fill: tab.tint
                // The tab's name already says the count.
                Accessible.ignored: true
            }
        }
    }

    LazyToolTip {
        text: tab.category.name
        shown: tab.hovered && !tab.down
    }
}
