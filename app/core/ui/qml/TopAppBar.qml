import QtQuick
import QtQuick.Layouts
import Kestrim.Ui

// A small top app bar, 64 high on the surface colour: an optional back or close button
// (`leading`: "back", "close" or "none"; `leadingClicked`), the title with an optional second
// line (`subtitle`), and trailing actions (the children, usually icon buttons).
Rectangle {
    id: root

    property string leading: "none"
    property string title: ""
    property string subtitle: ""
    property color contentColor: Theme.onSurface
    property color subtitleColor: Theme.onSurfaceVariant
    default property alias actions: actionsRow.data

    signal leadingClicked()

    implicitWidth: 360
    implicitHeight: 64
    color: Theme.surface
    Accessible.role: Accessible.ToolBar
    Accessible.name: title

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: root.leading !== "none" ? 4 : 16
        anchors.rightMargin: 4
        spacing: 4

        IconButton {
            objectName: "leadingButton"
            visible: root.leading !== "none"
            icon.name: root.leading === "close" ? "close" : "arrow_back"
            tooltip: root.leading === "close" ? "Fechar" : "Voltar"
            iconColor: root.contentColor
            onClicked: root.leadingClicked()
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: root.leading !== "none" ? 4 : 0
            spacing: 0

            Text {
                objectName: "title"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.title
                font: Theme.titleLarge
                color: root.contentColor
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "subtitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: root.subtitle !== ""
                text: root.subtitle
                font: Theme.bodySmall
                color: root.subtitleColor
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Row {
            id: actionsRow
            Layout.alignment: Qt.AlignVCenter
            spacing: 0
        }
    }
}
