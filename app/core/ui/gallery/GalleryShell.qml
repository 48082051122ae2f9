import QtQuick
import QtQuick.Layouts
import Kestrim.Ui

// The gallery's second half: app bars, navigation entries, long text, colour picking, pull to
// refresh and images from bytes.
ColumnLayout {
    id: shell

    spacing: 12

    component Section: Label {
        textStyle: Theme.titleSmall
        color: Theme.onSurfaceVariant
        topPadding: 8
    }

    Section { text: "Barras do topo" }
    TopAppBar {
        Layout.fillWidth: true
        leading: "back"
        title: "Abas da Entrada"
        subtitle: "Escolha as abas e as regras que as enchem"
        IconButton { icon.name: "refresh"; tooltip: "Atualizar" }
        IconButton { icon.name: "more_vert"; tooltip: "Mais opções" }
    }
    TopAppBar {
        Layout.fillWidth: true
        leading: "close"
        title: "foto.jpg  (1 de 3)"
        color: Qt.rgba(0, 0, 0, 0.54)
        contentColor: "white"
        IconButton { icon.name: "download"; tooltip: "Baixar"; iconColor: "white" }
    }

    Section { text: "Navegação" }
    RowLayout {
        Layout.fillWidth: true
        spacing: 24

        Column {
            Layout.alignment: Qt.AlignTop
            width: 256
            NavigationEntry { width: parent.width; icon.name: "outlined/inbox"; label: "Entrada"; count: 12; selected: true }
            NavigationEntry { width: parent.width; icon.name: "outlined/send"; label: "Enviados" }
            NavigationEntry { width: parent.width; icon.name: "outlined/report"; label: "Spam"; badge: 1000 }
            NavigationEntry { width: parent.width; icon.name: "outlined/drafts"; label: "Rascunhos"; enabled: false }
        }
        Column {
            Layout.alignment: Qt.AlignTop
            spacing: 4
            NavigationEntry { rail: true; icon.name: "outlined/inbox"; label: "Entrada"; count: 12; dot: true; selected: true }
            NavigationEntry { rail: true; icon.name: "outlined/send"; label: "Enviados" }
            NavigationEntry { rail: true; icon.name: "outlined/report"; label: "Spam"; badge: 5 }
        }
        Flow {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 8
            CountBadge { count: 3 }
            CountBadge { count: 42; fill: "#FACC15" }
            CountBadge { count: 1000; fill: "#1E3A8A" }
            CountBadge { count: 7; fill: "#16A34A" }
        }
    }

    Section { text: "Texto longo" }
    RowLayout {
        Layout.fillWidth: true
        spacing: 16
        TextArea {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            label: "Mensagem"
            text: "Oi, Ana!\nSegue o relatório de quinta.\nAbraços,\nBruno"
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            implicitHeight: body.implicitHeight + 24
            color: Theme.surfaceContainerLow
            radius: 12
            TextArea {
                id: body
                x: 12
                y: 12
                width: parent.width - 24
                frameless: true
                minimumLines: 4
                placeholderText: "Escreva sua mensagem"
            }
        }
    }

    Section { text: "Cores e abas" }
    Flow {
        Layout.fillWidth: true
        spacing: 8
        ColorSwatch { color: Theme.primary; icon.name: "auto_awesome"; tooltip: "Cor do espaço" }
        Repeater {
            model: ["#DC2626", "#EA580C", "#CA8A04", "#16A34A", "#0D9488", "#2563EB", "#7C3AED", "#DB2777"]
            ColorSwatch {
                required property string modelData
                required property int index
                color: modelData
                tooltip: modelData
                selected: index === 5
            }
        }
    }
    Flow {
        Layout.fillWidth: true
        spacing: 8
        SelectableChip {
            text: "Principal"
            icon.name: "outlined/inbox"
            selected: true
        }
        SelectableChip {
            text: "Promoções"
            icon.name: "outlined/local_offer"
            iconColor: "#16A34A"
            selected: true
            selectedFill: Qt.rgba(0.086, 0.639, 0.290, 0.16)
            selectedOutline: "#16A34A"
            contentColor: "#16A34A"
            CountBadge { count: 1000; fill: "#16A34A" }
        }
        SelectableChip {
            text: "Social"
            icon.name: "filled/people_outline"
            iconColor: "#2563EB"
            CountBadge { count: 4; fill: "#2563EB" }
        }
        SelectableChip { text: "Desativada"; enabled: false }
    }

    Section { text: "Puxar para atualizar e imagens" }
    RowLayout {
        Layout.fillWidth: true
        spacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 8

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 160
                color: Theme.surfaceContainerLow
                radius: 12
                clip: true

                ListView {
                    id: pullList
                    anchors.fill: parent
                    model: 6
                    delegate: ListRow {
                        required property int index
                        width: ListView.view.width
                        dense: true
                        title: "Mensagem " + (index + 1)
                    }
                }
                PullToRefresh {
                    target: pullList
                    refreshing: true
                }
            }
            Label {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                textStyle: Theme.bodySmall
                color: Theme.onSurfaceVariant
                text: "Arraste a lista para baixo além do topo e solte para atualizar. A roda do mouse não "
                      + "passa do topo, por isso as telas também têm um botão Atualizar."
            }
        }
        Row {
            Layout.alignment: Qt.AlignTop
            spacing: 8

            Rectangle {
                width: 120
                height: 90
                color: Theme.surfaceContainerHighest
                BytesImage {
                    anchors.fill: parent
                    anchors.margins: 4
                    bytes: '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48">'
                           + '<rect width="64" height="48" fill="#E0A526"/>'
                           + '<circle cx="32" cy="24" r="14" fill="#2563EB"/></svg>'
                }
            }
            Rectangle {
                width: 120
                height: 90
                color: "black"
                BytesImage {
                    id: broken
                    anchors.fill: parent
                    bytes: "isto não é uma imagem"
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.fill: parent
                    anchors.margins: 8
                    visible: broken.status === "error"
                    text: "Não foi possível mostrar esta imagem."
                    color: "white"
                    font: Theme.bodySmall
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
