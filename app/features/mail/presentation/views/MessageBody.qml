pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import Kestrim.Html
import QtQuick.Layouts
import QtQuick.Templates as T

// The shown message in one scrolling column: toolbar, subject and sender, attachments, the
// blocked-images notice, the body on its paper (or the plain text) and the answer buttons.
// Header texts and the body select separately; a drag held past the top or bottom edge scrolls.
Flickable {
    id: body

    required property MessageReader reader
    required property var cubit

    readonly property var view: body.reader.view
    readonly property var message: body.cubit ? body.cubit.message : ({})
    readonly property bool hasHtml: !!body.message.html && body.message.html !== ""
    readonly property bool hasToolbar: body.view.showBack || body.view.showClose || !!body.view.mailbox
    // The item that selects the body's text (the HTML view or the plain text).
    readonly property HtmlBody htmlText: htmlLoader.item as HtmlBody
    readonly property PlainBody plainText: plainLoader.item as PlainBody
    readonly property Item bodyText: body.hasHtml ? body.htmlText as Item : body.plainText as Item

    objectName: "message-scroll"
    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 32
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.VerticalFlick
    focus: true
    Accessible.role: Accessible.Document
    Accessible.name: body.message.subject ? body.message.subject : "(sem assunto)"

    T.ScrollBar.vertical: ScrollBar {}

    // Scrolls just enough to show the areas (rects of `item`) with a margin.
    function reveal(item, rects) {
        let top = Infinity;
        let bottom = -Infinity;
        for (const r of rects) {
            top = Math.min(top, item.mapToItem(body.contentItem, r.x, r.y).y);
            bottom = Math.max(bottom, item.mapToItem(body.contentItem, r.x, r.y + r.height).y);
        }
        if (bottom + 24 > body.contentY + body.height)
            body.scrollBy(bottom + 24 - (body.contentY + body.height));
        if (top - 24 < body.contentY)
            body.scrollBy(top - 24 - body.contentY);
    }

    function scrollBy(dy) {
        body.contentY = Math.max(0, Math.min(Math.max(0, body.contentHeight - body.height), body.contentY + dy));
    }

    // The keyboard scrolls the message (keys the texts do not take come here).
    Keys.onPressed: (event) => {
        switch (event.key) {
        case Qt.Key_Down: body.scrollBy(40); break;
        case Qt.Key_Up: body.scrollBy(-40); break;
        case Qt.Key_PageDown: body.scrollBy(body.height - 40); break;
        case Qt.Key_PageUp: body.scrollBy(-(body.height - 40)); break;
        case Qt.Key_Space: body.scrollBy((event.modifiers & Qt.ShiftModifier) ? -(body.height - 40) : body.height - 40); break;
        case Qt.Key_Home: body.contentY = 0; break;
        case Qt.Key_End: body.scrollBy(body.contentHeight); break;
        default: return;
        }
        event.accepted = true;
    }

    // The pointer of a drag that selects in the body text (its handler sits on the text item, which
    // holds the grab), in this view's coordinates.
    readonly property PointHandler dragHandler: body.htmlText ? body.htmlText.dragHandler
                                                : body.plainText ? body.plainText.dragHandler : null
    readonly property bool selecting: body.htmlText ? body.htmlText.selecting
                                      : body.plainText ? body.plainText.selecting : false
    readonly property point dragPoint: body.dragHandler && body.dragHandler.active
                                       ? body.mapFromItem(null, body.dragHandler.point.scenePosition) : Qt.point(0, 0)

    Timer {
        id: edgeScroll
        interval: 16
        repeat: true
        running: !!body.dragHandler && body.dragHandler.active && body.selecting && body.edgeDistance() !== 0
        onTriggered: body.scrollTowardPointer()
    }

    // How far the pointer is past the top (negative) or bottom (positive) edge; 0 inside.
    function edgeDistance() {
        const y = body.dragPoint.y;
        if (y < 0)
            return y;
        if (y > body.height)
            return y - body.height;
        return 0;
    }

    function scrollTowardPointer() {
        const distance = body.edgeDistance();
        const step = Math.max(-48, Math.min(48, distance / 2 + (distance < 0 ? -4 : 4)));
        body.scrollBy(step);
        const p = body.mapToItem(body.bodyText, body.dragPoint.x, body.dragPoint.y);
        if (body.htmlText)
            body.htmlText.extendSelection(p.x, p.y);
        else if (body.plainText)
            body.plainText.extendSelection(p.x, p.y);
    }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: body.width - 32
        spacing: 16

        MessageToolbar {
            Layout.fillWidth: true
            visible: body.hasToolbar
            view: body.view
            reader: body.reader
            sender: body.cubit ? body.cubit.senderAddress : ""
        }

        MessageHeader {
            Layout.fillWidth: true
            reader: body.reader
            message: body.message
        }

        AttachmentChips {
            Layout.fillWidth: true
            reader: body.reader
            attachments: body.cubit ? body.cubit.attachments : []
        }

        ImagesBlocked {
            Layout.fillWidth: true
            visible: body.cubit && body.cubit.blockedImages > 0
            count: body.cubit ? body.cubit.blockedImages : 0
            sender: body.cubit ? body.cubit.senderAddress : ""
            onShowImages: body.cubit.startShowImages()
            onTrustSender: (sender) => body.cubit.startTrustSender(sender)
        }

        Item {
            Layout.fillWidth: true
            Layout.topMargin: -16
            Layout.bottomMargin: -16
            implicitHeight: 32

            Divider {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
            }
        }

        EmailPaper {
            id: paper
            Layout.fillWidth: true
            visible: body.hasHtml
            darkApp: body.Theme.dark

            Slot {
                id: htmlLoader
                width: paper.contentWidth
                active: body.hasHtml
                sourceComponent: HtmlBody {
                    id: htmlView
                    objectName: "html-body"
                    width: paper.contentWidth
                    height: implicitHeight
                    html: body.message.html
                    remoteContentAllowed: !!body.message.imagesShown
                    inlineImages: body.cubit && body.cubit.inlineImages ? body.cubit.inlineImages : null
                    // The view's own font is the medium body style (Roboto, 14 px), the one warmed up at start.
                    textColor: "#1F1F1F"
                    linkColor: Theme.primary
                    selectionColor: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.3)
                    onLinkActivated: (url) => body.reader.openLink(url)

                    // The link the keyboard is on: ringed, and scrolled into view.
                    onFocusedLinkChanged: if (focusedLinkRects.length > 0) body.reveal(htmlView, focusedLinkRects)
                    Repeater {
                        model: htmlView.focusedLinkRects
                        Rectangle {
                            required property rect modelData
                            objectName: "focusRing"
                            x: modelData.x - 3
                            y: modelData.y - 2
                            width: modelData.width + 6
                            height: modelData.height + 4
                            radius: 4
                            color: "transparent"
                            border.width: 2
                            border.color: Theme.secondary
                        }
                    }
                }
            }
        }

        Slot {
            id: plainLoader
            Layout.fillWidth: true
            active: !body.hasHtml
            visible: active
            sourceComponent: PlainBody {
                objectName: body.message.text ? "plain-body" : "no-text"
                text: body.message.text ? body.message.text : "(mensagem sem texto)"
                font: Theme.bodyMedium
                color: body.message.text ? Theme.onSurface : Theme.onSurfaceVariant
            }
        }

        Flow {
            objectName: "answer-buttons"
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 8

            OutlinedButton {
                objectName: "reply-button"
                text: "Responder"
                icon.name: "reply"
                Accessible.name: text
                onClicked: body.reader.compose("reply")
            }
            OutlinedButton {
                objectName: "reply-all-button"
                text: "Responder a todos"
                icon.name: "reply_all"
                Accessible.name: text
                onClicked: body.reader.compose("replyAll")
            }
            OutlinedButton {
                objectName: "forward-button"
                text: "Encaminhar"
                icon.name: "forward"
                Accessible.name: text
                onClicked: body.reader.compose("forward")
            }
        }
    }
}
