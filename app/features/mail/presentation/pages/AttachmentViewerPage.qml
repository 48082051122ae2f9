pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import QtQuick.Layouts
import QtQuick.Templates as T

// The image attachments of one message over the whole window, on a black veil: one at a time,
// with the arrows and ← → to move, Escape to close, zoom and pan, and "Baixar". Opened by the
// message view, which gives it the viewer holder and its own download. A dialog so that a screen
// reader hears the picture's title as its name.
T.Dialog {
    id: viewer

    // The viewer holder (AttachmentViewerCubit, or a fake with its properties and operations).
    property var cubit: null
    // Saves one attachment (the message holder's download).
    property var download: null
    // Snack bars shown above the veil while the viewer is open.
    readonly property alias snackHost: snacks

    title: cubit ? cubit.title : ""
    parent: T.Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    focus: true
    // Escape is one of the page's keys; a click on the veil does not close it.
    closePolicy: T.Popup.NoAutoClose

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.87)
    }
    background: Item {}

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.InCubic }
    }

    onOpened: keys.forceActiveFocus()
    Component.onCompleted: {
        if (viewer.cubit)
            viewer.cubit.startViewing();
    }

    contentItem: FocusScope {
        id: keys
        objectName: "attachment-viewer"
        focus: true

        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Escape) {
                viewer.close();
                event.accepted = true;
            } else if (event.key === Qt.Key_Right) {
                viewer.cubit.startNext();
                event.accepted = true;
            } else if (event.key === Qt.Key_Left) {
                viewer.cubit.startPrevious();
                event.accepted = true;
            }
        }

        // The image area, made anew for every image so each opens at its own fresh zoom.
        Slot {
            id: area
            anchors.fill: parent
            readonly property var attachmentIndex: viewer.cubit ? viewer.cubit.currentAttachment.index : undefined
            onAttachmentIndexChanged: {
                area.active = false;
                area.active = true;
            }
            sourceComponent: ImageArea {}
        }

        Rectangle {
            objectName: "viewer-app-bar"
            anchors.left: parent.left
            anchors.right: parent.right
            height: 64
            color: Qt.rgba(0, 0, 0, 0.54)

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                spacing: 4

                IconButton {
                    objectName: "viewer-close"
                    icon.name: "close"
                    iconColor: "white"
                    tooltip: "Fechar"
                    Accessible.name: tooltip
                    onClicked: viewer.close()
                }
                Text {
                    objectName: "viewer-title"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.leftMargin: 4
                    text: viewer.cubit ? viewer.cubit.title : ""
                    font: Theme.titleLarge
                    color: "white"
                    // The middle goes, so the real extension stays in sight.
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                IconButton {
                    objectName: "viewer-download"
                    icon.name: "download"
                    iconColor: "white"
                    tooltip: "Baixar"
                    Accessible.name: tooltip
                    onClicked: {
                        if (viewer.download && viewer.cubit)
                            viewer.download(viewer.cubit.currentAttachment);
                    }
                }
            }
        }

        ViewerArrow {
            objectName: "viewer-previous"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 12
            visible: !!viewer.cubit && viewer.cubit.hasPrevious
            icon.name: "chevron_left"
            tooltip: "Anterior"
            onClicked: viewer.cubit.startPrevious()
        }
        ViewerArrow {
            objectName: "viewer-next"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 12
            visible: !!viewer.cubit && viewer.cubit.hasNext
            icon.name: "chevron_right"
            tooltip: "Próxima"
            onClicked: viewer.cubit.startNext()
        }

        SnackBarHost {
            id: snacks
            anchors.fill: parent
        }
    }

    component ViewerArrow: IconButton {
        iconSize: 32
        iconColor: "white"
        containerColor: Qt.rgba(0, 0, 0, 0.54)
        kind: IconButton.Filled
        focusPolicy: Qt.NoFocus
        Accessible.name: tooltip
    }

    component ImageArea: Item {
        id: imageArea
        readonly property var cubit: viewer.cubit
        readonly property string error: imageArea.cubit ? imageArea.cubit.currentError : ""

        Column {
            objectName: "viewer-error"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            spacing: 16
            visible: parent.error !== ""

            Text {
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: imageArea.cubit ? imageArea.cubit.currentError : ""
                font: Theme.bodyLarge
                color: "white"
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
            OutlinedButton {
                objectName: "viewer-retry"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Tentar de novo"
                contentColor: "white"
                Accessible.name: text
                onClicked: imageArea.cubit.startRetry()
            }
        }

        CircularProgress {
            objectName: "viewer-progress"
            anchors.centerIn: parent
            visible: parent.error === "" && !!imageArea.cubit && !imageArea.cubit.currentNotImage
                     && (!imageArea.cubit.currentReady || image.status === "loading")
            color: "white"
            Accessible.role: Accessible.ProgressBar
            Accessible.name: "Carregando imagem"
        }

        ZoomableImage {
            id: image
            objectName: "viewer-image"
            anchors.fill: parent
            visible: parent.error === "" && !!imageArea.cubit && imageArea.cubit.currentReady && image.status === "ready"
            bytes: imageArea.cubit && imageArea.cubit.currentReady ? imageArea.cubit.currentBytes : ""
            description: imageArea.cubit ? imageArea.cubit.currentAttachment.filename : ""
        }

        Text {
            objectName: "viewer-undecodable"
            textFormat: Text.PlainText
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            visible: parent.error === "" && !!imageArea.cubit && imageArea.cubit.currentReady && image.status === "error"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Não foi possível abrir a imagem."
            font: Theme.bodyLarge
            color: "white"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        // Bytes that are no image whatever the name says: never decoded, only saved on request.
        Column {
            objectName: "viewer-not-image"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            spacing: 16
            visible: parent.error === "" && !!imageArea.cubit && imageArea.cubit.currentNotImage

            Text {
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Não foi possível mostrar esta imagem. Use Baixar para abrir em outro app."
                font: Theme.bodyLarge
                color: "white"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            OutlinedButton {
                objectName: "viewer-save-instead"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Baixar"
                contentColor: "white"
                Accessible.name: "Baixar " + (imageArea.cubit ? imageArea.cubit.currentAttachment.filename : "")
                onClicked: {
                    if (viewer.download && imageArea.cubit)
                        viewer.download(imageArea.cubit.currentAttachment);
                }
            }
        }
    }
}
