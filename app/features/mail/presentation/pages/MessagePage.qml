import QtQuick
import Kestrim.Ui
import QtQuick.Layouts

// A message on a page of its own (layouts without a reading pane): an app bar with the subject
// and the message view. Pushed by the mailbox screen with its scope and holder.
FocusScope {
    id: page

    property var scope: null
    property var mailbox: null
    property string folder: ""
    // The row that was opened (uid, subject, ...).
    property var summary: ({})
    property var nav: null
    property var services: null
    property var startCompose: null
    // The mailbox screen's snack bars: an action's outcome is told there, as the page goes.
    property var snackHost: null

    readonly property alias view: messageView
    readonly property alias pageSnackHost: snacks

    function close() {
        if (page.nav)
            page.nav.pop(page);
    }

    objectName: "message-page"
    Accessible.role: Accessible.Pane
    Accessible.name: titleText.text

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "message-app-bar"
            Layout.fillWidth: true
            implicitHeight: 64
            color: Theme.surface

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 16
                spacing: 4

                IconButton {
                    objectName: "message-page-back"
                    icon.name: "arrow_back"
                    tooltip: "Voltar"
                    Accessible.name: tooltip
                    onClicked: page.close()
                }
                Text {
                    id: titleText
                    objectName: "message-page-title"
                    Layout.fillWidth: true
                    Layout.leftMargin: 4
                    text: page.summary && page.summary.subject ? page.summary.subject : "(sem assunto)"
                    font: Theme.titleLarge
                    color: Theme.onSurface
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }
        }

        MessageView {
            id: messageView
            Layout.fillWidth: true
            Layout.fillHeight: true
            focus: true
            scope: page.scope
            mailbox: page.mailbox
            folder: page.folder
            uid: page.summary ? page.summary.uid : undefined
            services: page.services
            startCompose: page.startCompose
            snackHost: snacks
            actionSnackHost: page.snackHost ? page.snackHost : snacks
            showBack: false
            showClose: false
            onCloseRequested: page.close()
        }
    }

    SnackBarHost {
        id: snacks
        anchors.fill: parent
    }
}
