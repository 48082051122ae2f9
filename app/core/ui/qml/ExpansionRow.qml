pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui

// A list row that opens to show its content below it, with a turning chevron.
Column {
    id: root

    property string title: ""
    property string subtitle: ""
    property string leadingIcon: ""
    property bool expanded: false
    property bool dense: false
    default property alias content: body.data

    ListRow {
        id: header
        width: root.width
        title: root.title
        subtitle: root.subtitle
        leadingIcon: root.leadingIcon
        dense: root.dense
        onClicked: root.expanded = !root.expanded
        Accessible.role: Accessible.Button
        Accessible.checkable: true
        Accessible.checked: root.expanded
        trailing: Component {
            Icon {
                name: "expand_more"
                size: 24
                rotation: root.expanded ? 180 : 0
                Behavior on rotation {
                    NumberAnimation { duration: 150 }
                }
            }
        }
    }
    Item {
        width: root.width
        height: root.expanded ? body.implicitHeight : 0
        clip: true
        visible: height > 0

        Behavior on height {
            NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
        }

        Column {
            id: body
            width: parent.width
        }
    }
}
