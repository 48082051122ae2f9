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
    // The row that was opened (uid, subject, ...); or just its `uid`, the subject then read from
    // the mailbox's selection.
    property var summary: null
    property var uid: page.summary ? page.summary.uid : undefined
    // Kept once known, so the title stays while the selection clears as the page leaves.
    property string subject: ""
    readonly property string liveSubject: {
        if (page.summary && page.summary.subject)
            return page.summary.subject;
        const selected = page.mailbox ? page.mailbox.selected : null;
        if (selected && selected.subject && String(selected.uid) === String(page.uid))
            return selected.subject;
        return "";
    }
    onLiveSubjectChanged: {
        if (page.liveSubject !== "")
            page.subject = page.liveSubject;
    }
    Component.onCompleted: {
        if (page.liveSubject !== "")
            page.subject = page.liveSubject;
    }
    property Navigation nav: null
    property var services: null
    property var startCompose: null
    // The mailbox screen's snack bars: an action's outcome is told there, as the page goes.
    property SnackBarHost snackHost: null

    readonly property alias view: messageView
    readonly property alias pageSnackHost: snacks

    function close() {
        if (page.nav)
            page.nav.pop(page);
    }

    objectName: "message-page"
    Accessible.role: Accessible.Pane
    Accessible.name: appBar.title

    Keys.onEscapePressed: page.close()

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TopAppBar {
            id: appBar
            objectName: "message-app-bar"
            Layout.fillWidth: true
            leading: "back"
            title: page.subject !== "" ? page.subject : "(sem assunto)"
            onLeadingClicked: page.close()
        }

        MessageView {
            id: messageView
            Layout.fillWidth: true
            Layout.fillHeight: true
            focus: true
            scope: page.scope
            mailbox: page.mailbox
            folder: page.folder
            uid: page.uid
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
