import QtQuick
import Kestrim.Ui
import Kestrim.Mail

// One message on screen: owns its state holder, tells its notices, and shows the loading
// indicator, the failure with "Tentar de novo" or the message.
FocusScope {
    id: readerRoot

    required property var view
    // The message holder (MessageCubit, or a fake with its properties and operations).
    property var cubit: null
    // The image viewer while it is open; its own snack bars then take the notices.
    property AttachmentViewerPage viewer: null
    readonly property alias body: bodyLoader.item

    // The row of the list this message was opened from, when the mailbox still has it selected.
    readonly property var summary: {
        const mailbox = readerRoot.view.mailbox;
        const selected = mailbox ? mailbox.selected : null;
        return selected && selected.uid !== undefined && String(selected.uid) === String(readerRoot.view.uid) ? selected : null;
    }
    // The mailbox's actions on this message (the toolbar's buttons and the message's commands).
    readonly property var offeredActions: {
        const mailbox = readerRoot.view.mailbox;
        if (!mailbox)
            return [];
        const seen = readerRoot.summary ? !!readerRoot.summary.seen : true;
        const flagged = readerRoot.summary ? !!readerRoot.summary.flagged : false;
        return MailRules.removeActionsFor(mailbox.current).concat(MailRules.toggleActions(!seen, !flagged));
    }

    property var _lastNotice: undefined
    // Shared with the callbacks of requests, which may answer after this reader went.
    property var _life: ({ alive: true })

    // Runs an action on these messages with the shared rules: deleting from the trash asks first,
    // the outcome is told in a snack bar; `done` follows unless the question was refused.
    function runAction(actionId, uids, done, host) {
        if (readerRoot.view.mailbox)
            mailActions.run(actionId, null, uids, done, host);
    }

    // An action on this message from the toolbar. A removing action (or "unread") ends the
    // reading: back to the list, or the pane or page closes, and the list's snack bar tells it. The
    // star stays on the message, so the message's own snack bar tells it (a page covers the list's).
    function act(actionId) {
        const view = readerRoot.view;
        const life = readerRoot._life;
        const leaves = actionId !== "flag" && actionId !== "unflag";
        readerRoot.runAction(actionId, [view.uid], function () {
            if (!life.alive || !leaves)
                return;
            if (view.showBack)
                view.back();
            else
                view.closeRequested();
        }, leaves ? view.actionSnackHost : view.snackHost);
    }

    // Sends the sender's future mail to a tab (a tab map of the mailbox's visible tabs).
    function moveSenderTo(sender, tab) {
        const mailbox = readerRoot.view.mailbox;
        if (!mailbox)
            return;
        const host = readerRoot.view.snackHost;
        const name = tab.name;
        if (!host)
            return;
        mailbox.requestMoveSender(sender, tab.id).then(host, function (error) {
            if (error !== undefined && error !== null && String(error) !== "")
                host.show(String(error));
            else
                host.show("Mensagens de " + sender + " agora vão para " + name + ".");
        });
    }

    function _showNotice() {
        const notice = readerRoot.cubit ? readerRoot.cubit.notice : null;
        const id = notice && notice.id !== undefined ? notice.id : undefined;
        if (id === undefined || id === readerRoot._lastNotice) {
            readerRoot._lastNotice = id;
            return;
        }
        readerRoot._lastNotice = id;
        const host = readerRoot.viewer && readerRoot.viewer.snackHost ? readerRoot.viewer.snackHost : readerRoot.view.snackHost;
        if (!host)
            return;
        const path = notice.path;
        if (path !== undefined && path !== null && String(path) !== "") {
            const services = readerRoot.view.services;
            // The holder tells which files can run programs; those are opened only once confirmed.
            const asks = notice.asksBeforeOpening === true;
            host.show(notice.text, {
                action: "Abrir",
                persistent: true,
                onAction: function () {
                    if (!services)
                        return;
                    if (asks)
                        openQuestion.ask(services, String(path));
                    else
                        services.openSavedFile(String(path));
                }
            });
        } else {
            host.show(notice.text);
        }
    }

    // Reply, reply all or forward ("reply", "replyAll", "forward") in the compose host.
    function compose(mode) {
        if (!readerRoot.cubit || !readerRoot.view.startCompose)
            return;
        // The own address, not the mailbox one: that is empty when the account could not be read.
        const me = readerRoot.view.scope && readerRoot.view.scope.ownAddress ? String(readerRoot.view.scope.ownAddress) : "";
        const draft = readerRoot.cubit.draftFor(mode, me);
        if (draft !== undefined && draft !== null)
            readerRoot.view.startCompose(draft);
    }

    // What a click on a link in the body does: http and https in the browser, mailto a new
    // message here; every other link nothing.
    function openLink(url) {
        const kind = MessageLinks.kind(url);
        if (kind === "web") {
            if (readerRoot.view.services)
                readerRoot.view.services.openExternal(url);
        } else if (kind === "mailto") {
            if (readerRoot.view.startCompose)
                readerRoot.view.startCompose(MessageLinks.mailtoDraft(url));
        }
    }

    // The image viewer over the window, on the pressed image of the message's attachments.
    function openImage(attachment) {
        if (!readerRoot.cubit || readerRoot.viewer)
            return;
        const holder = readerRoot.cubit.openImage(attachment);
        if (!holder)
            return;
        readerRoot.viewer = viewerComponent.createObject(readerRoot, { cubit: holder });
        readerRoot.viewer.open();
    }

    Component.onCompleted: {
        readerRoot.cubit = readerRoot.view.scope.createMessage(readerRoot, readerRoot.view.folder, readerRoot.view.uid);
        readerRoot._lastNotice = readerRoot.cubit.notice ? readerRoot.cubit.notice.id : undefined;
        readerRoot.cubit.startLoad();
    }
    Component.onDestruction: {
        readerRoot._life.alive = false;
        if (readerRoot.viewer)
            readerRoot.viewer.close();
        if (readerRoot.cubit)
            readerRoot.cubit.close();
    }

    MessageCommands {
        reader: readerRoot
    }

    MailActions {
        id: mailActions
        mailbox: readerRoot.view.mailbox
        snackHost: readerRoot.view.actionSnackHost
    }

    Connections {
        target: readerRoot.cubit
        function onStateChanged() {
            readerRoot._showNotice();
        }
    }

    // Asked before a saved file that can run programs is opened; anything but "Abrir" opens nothing.
    Dialog {
        id: openQuestion
        objectName: "confirm-open-dialog"

        property var services: null
        property string path: ""
        property bool confirmed: false

        function ask(services, path) {
            openQuestion.services = services;
            openQuestion.path = path;
            openQuestion.confirmed = false;
            openQuestion.open();
        }

        preferredWidth: 400

        // The safe answer has the keyboard, so Enter or Space never opens the file by accident.
        onOpened: cancelOpen.forceActiveFocus()
        onClosed: {
            const services = openQuestion.confirmed ? openQuestion.services : null;
            const path = openQuestion.path;
            openQuestion.services = null;
            openQuestion.path = "";
            openQuestion.confirmed = false;
            if (services)
                services.openSavedFile(path);
        }

        Text {
            id: question
            textFormat: Text.PlainText
            width: parent.width
            text: "Este arquivo pode executar programas no seu computador. Abrir mesmo assim?"
            font: Theme.bodyMedium
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }

        actions: [
            TextButton {
                id: cancelOpen
                objectName: "cancel-open"
                text: "Cancelar"
                Accessible.name: text
                Keys.onReturnPressed: openQuestion.close()
                Keys.onEnterPressed: openQuestion.close()
                onClicked: openQuestion.close()
            },
            FilledButton {
                objectName: "confirm-open"
                text: "Abrir"
                Accessible.name: text
                onClicked: {
                    openQuestion.confirmed = true;
                    openQuestion.close();
                }
            }
        ]
    }

    Component {
        id: viewerComponent
        AttachmentViewerPage {
            download: function (attachment) {
                if (readerRoot.cubit)
                    readerRoot.cubit.startDownload(attachment);
            }
            onClosed: {
                const holder = cubit;
                readerRoot.viewer = null;
                if (holder)
                    holder.close();
                destroy();
                readerRoot.forceActiveFocus();
            }
        }
    }

    CircularProgress {
        objectName: "message-loading"
        anchors.centerIn: parent
        visible: !!readerRoot.cubit && readerRoot.cubit.loading
        Accessible.role: Accessible.ProgressBar
        Accessible.name: "Carregando mensagem"
    }

    Column {
        objectName: "message-error"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 16
        visible: !!readerRoot.cubit && readerRoot.cubit.failed

        Text {
            objectName: "message-error-text"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: readerRoot.cubit ? readerRoot.cubit.error : ""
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
            onClicked: readerRoot.cubit.startLoad()
        }
    }

    // The body comes from its file with the reader handed in, so nothing here reads this file's
    // ids from inside a component; a Loader also sizes it before it lays out its header.
    Loader {
        id: bodyLoader
        anchors.fill: parent
        focus: true
        readonly property bool wanted: !!readerRoot.cubit && !readerRoot.cubit.loading && !readerRoot.cubit.failed
        onWantedChanged: load()
        Component.onCompleted: load()

        function load() {
            if (!bodyLoader.wanted) {
                bodyLoader.source = ""
                return
            }
            bodyLoader.setSource("MessageBody.qml", {
                reader: readerRoot,
                cubit: Qt.binding(function () { return readerRoot.cubit })
            })
        }
    }
}
