import QtQuick
import Kestrim.Ui
import QtQuick.Layouts

// A banner across the top of a page: an optional icon, a message and action buttons (given in
// `actions`), with a divider below.
Rectangle {
    id: root

    property string text: ""
    property string iconName: ""
    property color iconColor: Theme.onPrimary
    property color iconBackground: Theme.primary
    property alias actions: actionRow.data

    color: Theme.surfaceContainerLow
    implicitWidth: 480
    implicitHeight: layout.implicitHeight + 1

    ColumnLayout {
        id: layout
        width: parent.width
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 16
            spacing: 16

            Rectangle {
                visible: root.iconName !== ""
                Layout.alignment: Qt.AlignTop
                width: 40
                height: 40
                radius: 20
                color: root.iconBackground

                Icon {
                    anchors.centerIn: parent
                    name: root.iconName
                    size: 24
                    color: root.iconColor
                }
            }
            Label {
                Layout.fillWidth: true
                Layout.minimumHeight: 40
                text: root.text
                textStyle: Theme.bodyMedium
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }
        }
        Row {
            id: actionRow
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: 8
            Layout.bottomMargin: 8
            spacing: 8
        }
    }

    Divider {
        anchors.bottom: parent.bottom
        width: parent.width
    }
}
