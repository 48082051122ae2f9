import QtQuick
import Kestrim.Ui

// One message on screen: owns its state holder, tells its notices, and shows the loading
// indicator, the failure with "Tentar de novo" or the message.
FocusScope {
    id: reader

    required property var view
    // The message holder (MessageCubit, or a fake with its properties and operations).
    property var cubit: null
    // The image viewer while it is open; its own snack bars then take the notices.
    property var viewer: null
    readonly property alias body: bodyLoader.item

    property var _lastNotice: undefined
    // Shared with the callbacks of requests, which may answer after this reader went.
    property var _life: ({ alive: true })

    // Until the shared mail-actions runner is on main: apply at once and tell the outcome.
    function runAction(actionId, uids, done) {
        const mailbox = reader.view.mailbox;
        if (!mailbox)
            return;
        const host = reader.view.actionSnackHost;
        const doneText = MailRules.doneText(actionId, uids.length);
        mailbox.requestApply(actionId, null, uids).then(function (error) {
            const text = error !== undefined && error !== null && String(error) !== "" ? String(error) : doneText;
            if (host)
                host.hideCurrentAndShow(text);
            if (done)
                done(text);
        });
    }

    // An action on this message from the toolbar. A removing action (or "unread") ends the
    // reading: back to the list, or the pane or page closes. The star stays on the message.
    function act(actionId) {
        const view = reader.view;
        const life = reader._life;
        const leaves = actionId !== "flag" && actionId !== "unflag";
        reader.runAction(actionId, [view.uid], function () {
            if (!life.alive || !leaves)
                return;
            if (view.showBack)
                view.back();
            else
                view.closeRequested();
        });
    }

    // Sends the sender's future mail to a tab (a tab map of the mailbox's visible tabs).
    function moveSenderTo(sender, tab) {
        const mailbox = reader.view.mailbox;
        if (!mailbox)
            return;
        const host = reader.view.snackHost;
        const name = tab.name;
        mailbox.requestMoveSender(sender, tab.id).then(function (error) {
            if (!host)
                return;
            if (error !== undefined && error !== null && String(error) !== "")
                host.show(String(error));
            else
                host.show("Mensagens de " + sender + " agora vão para " + name + ".");
        });
    }

    function _showNotice() {
        const notice = reader.cubit ? reader.cubit.notice : null;
        const id = notice && notice.id !== undefined ? notice.id : undefined;
        if (id === undefined || id === reader._lastNotice) {
            reader._lastNotice = id;
            return;
        }
        reader._lastNotice = id;
        const host = reader.viewer && reader.viewer.snackHost ? reader.viewer.snackHost : reader.view.snackHost;
        if (!host)
            return;
        const path = notice.path;
        if (path !== undefined && path !== null && String(path) !== "") {
            const services = reader.view.services;
            host.show(notice.text, {
                action: "Abrir",
                persistent: true,
                onAction: function () {
                    if (services)
                        services.openSavedFile(String(path));
                }
            });
        } else {
            host.show(notice.text);
        }
    }

    // Reply, reply all or forward ("reply", "replyAll", "forward") in the compose host.
    function compose(mode) {
        if (!reader.cubit || !reader.view.startCompose)
            return;
        const me = reader.view.scope && reader.view.scope.address ? String(reader.view.scope.address) : "";
        const draft = reader.cubit.draftFor(mode, me);
        if (draft !== undefined && draft !== null)
            reader.view.startCompose(draft);
    }

    // What a click on a link in the body does: http and https in the browser, mailto a new
    // message here; every other link nothing.
    function openLink(url) {
        const kind = MessageLinks.kind(url);
        if (kind === "web") {
            if (reader.view.services)
                reader.view.services.openExternal(url);
        } else if (kind === "mailto") {
            if (reader.view.startCompose)
                reader.view.startCompose(MessageLinks.mailtoDraft(url));
        }
    }

    // The image viewer over the window, on the pressed image of the message's attachments.
    function openImage(attachment) {
        if (!reader.cubit || reader.viewer)
            return;
        const holder = reader.cubit.openImage(attachment);
        if (!holder)
            return;
        reader.viewer = viewerComponent.createObject(reader, { cubit: holder });
        reader.viewer.open();
    }

    Component.onCompleted: {
        reader.cubit = reader.view.scope.createMessage(reader, reader.view.folder, reader.view.uid);
        reader._lastNotice = reader.cubit.notice ? reader.cubit.notice.id : undefined;
        reader.cubit.startLoad();
    }
    Component.onDestruction: {
        reader._life.alive = false;
        if (reader.viewer)
            reader.viewer.close();
        if (reader.cubit)
            reader.cubit.close();
    }

    Connections {
        target: reader.cubit
        function onStateChanged() {
            reader._showNotice();
        }
    }

    Component {
        id: viewerComponent
        AttachmentViewerPage {
            download: function (attachment) {
                if (reader.cubit)
                    reader.cubit.startDownload(attachment);
            }
            onClosed: {
                const holder = cubit;
                reader.viewer = null;
                if (holder)
                    holder.close();
                destroy();
                reader.forceActiveFocus();
            }
        }
    }

    CircularProgress {
        objectName: "message-loading"
        anchors.centerIn: parent
        visible: !!reader.cubit && reader.cubit.loading
        Accessible.role: Accessible.ProgressBar
        Accessible.name: "Carregando mensagem"
    }

    Column {
        objectName: "message-error"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 16
        visible: !!reader.cubit && reader.cubit.failed

        Text {
            objectName: "message-error-text"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: reader.cubit ? reader.cubit.error : ""
            font: Theme.bodyLarge
            color: Theme.onSurface
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        OutlinedButton {
            objectName: "message-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Tentar de novo"
            Accessible.name: text
            onClicked: reader.cubit.startLoad()
        }
    }

    Loader {
        id: bodyLoader
        anchors.fill: parent
        focus: true
        active: !!reader.cubit && !reader.cubit.loading && !reader.cubit.failed
        sourceComponent: MessageBody {
            reader: reader
            cubit: reader.cubit
        }
    }
}
