// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Kestrim.Ui
import Kestrim.Mail

Item {
    id: root
    width: 900
    height: 600

    // A 400 × 200 PNG.
    readonly property string pngBase64: "iVBORw0KGgoAAAANSUhEUgAAAZAAAADICAIAAABJdyC1AAACBUlEQVR42u3UMQ0AAAgEsZeDHGQjCxUMJE2q4IbLdAG8EAkAwwIwLMCwAAwLwLAAwwIwLADDAgwLwLAADAswLADDAjAswLAADAvAsADDAjAsAMMCDAvAsAAMCzAsAMMCMCzAsAAMCzAsFQDDAjAswLAADAvAsADDAjAsAMMCDAvAsAAMCzAsAMMCMCzAsAAMC8CwAMMCMCwAwwIMC8CwAAwLMCwAwwIwLMCwAAwLMCwVAMMCMCzAsAAMC8CwAMMCMCwAwwIMC8CwAAwLMCwAwwIwLMCwAAwLwLAAwwIwLADDAgwLwLAADAswLADDAjAswLAADAswLADDAjAswLAADAvAsADDAjAsAMMCDAvAsAAMCzAsAMMCMCzAsAAMC8CwAMMCMCwAwwIMC8CwAAwLMCwAwwIwLMCwAAwLMCwAwwIwLMCwAAwLwLAAwwIwLADDAgwLwLAADAswLADDAjAswLAADAvAsADDAjAsAMMCDAvAsAAMCzAsAMMCMCzAsAAMCzAsAMMCMCzAsAAMC8CwAMMCMCwAwwIMC8CwAAwLMCwAwwIwLMCwAAwLwLAAwwIwLADDAgwLwLAADAswLADDAjAswLAADAswLADDAjAswLAADAvAsADDAjAsAMMCDAvAsAAMCzAsAMMCMCzAsAAMC8CwAMMCMCwAwwIMC8CwAAwLMCyAOwvCD7bbo8krpwAAAABJRU5ErkJggg=="

    // Base64 to bytes (Qt.atob gives text, not bytes).
    function decode64(text) {
        const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
        const clean = text.replace(/=+$/, "")
        const out = new Uint8Array(Math.floor(clean.length * 3 / 4))
        let bits = 0, value = 0, n = 0
        for (let i = 0; i < clean.length; ++i) {
            value = (value << 6) | alphabet.indexOf(clean[i])
            bits += 6
            if (bits >= 8) {
                bits -= 8
                out[n++] = (value >> bits) & 0xff
            }
        }
        return out.buffer
    }

    function bytesOf(text) {
        const buffer = new ArrayBuffer(text.length)
        const view = new Uint8Array(buffer)
        for (let i = 0; i < text.length; ++i)
            view[i] = text.charCodeAt(i) & 0xff
        return buffer
    }

    // Stands in for the viewer holder over three images: the test answers fetches by hand.
    Component {
        id: fakeViewerComponent
        QtObject {
            property var images: [
                { index: 1, filename: "praia.png", isImage: true },
                { index: 3, filename: "serra.jpg", isImage: true },
                { index: 4, filename: "mapa.png", isImage: true }]
            property int current: 0
            property var bytes: ({})
            property var errors: ({})
            property var calls: []
            property bool closed: false
            readonly property int count: images.length
            readonly property string title: count === 1 ? images[current].filename
                                                       : images[current].filename + "  (" + (current + 1) + " de " + count + ")"
            readonly property bool hasPrevious: current > 0
            readonly property bool hasNext: current + 1 < count
            readonly property var currentAttachment: images[current]
            readonly property string currentError: errors[images[current].index] || ""
            readonly property bool currentReady: bytes[images[current].index] !== undefined
            readonly property var currentBytes: currentReady ? bytes[images[current].index] : new ArrayBuffer(0)
            signal stateChanged()
            function startViewing() { calls.push("start") }
            function startNext() { calls.push("next"); if (hasNext) current += 1 }
            function startPrevious() { calls.push("previous"); if (hasPrevious) current -= 1 }
            function startRetry() {
                calls.push("retry")
                const e = Object.assign({}, errors)
                delete e[images[current].index]
                errors = e
            }
            function arrive(index, data) {
                const b = Object.assign({}, bytes)
                b[index] = data
                bytes = b
            }
            function fail(index, text) {
                const e = Object.assign({}, errors)
                e[index] = text
                errors = e
            }
            function close() { closed = true }
        }
    }

    property var downloads: []

    Component {
        id: viewerComponent
        AttachmentViewerPage {
            download: function (attachment) { root.downloads.push(attachment.index) }
        }
    }

    TestCase {
        name: "AttachmentViewer"
        when: windowShown

        function init() {
            root.downloads = []
        }

        function open(fields) {
            const cubit = fakeViewerComponent.createObject(root, fields || {})
            const viewer = createTemporaryObject(viewerComponent, root, { cubit: cubit })
            verify(viewer)
            viewer.open()
            tryVerify(() => viewer.opened)
            return viewer
        }

        function shows(viewer, name) {
            const item = findChild(viewer.contentItem, name)
            return item !== null && item.visible
        }

        function test_startsAndTitlesThePosition() {
            const viewer = open({ current: 1 })
            const cubit = viewer.cubit
            compare(cubit.calls, ["start"])
            compare(findChild(viewer.contentItem, "viewer-title").text, "serra.jpg  (2 de 3)")
            verify(shows(viewer, "viewer-previous"))
            verify(shows(viewer, "viewer-next"))
            compare(findChild(viewer.contentItem, "viewer-previous").tooltip, "Anterior")
            compare(findChild(viewer.contentItem, "viewer-next").tooltip, "Próxima")
            verify(shows(viewer, "viewer-progress"))
            verify(!shows(viewer, "viewer-image"))
        }

        function test_oneImageHasNoArrowsAndItsNameAlone() {
            const viewer = open({ images: [{ index: 0, filename: "foto.png", isImage: true }] })
            compare(findChild(viewer.contentItem, "viewer-title").text, "foto.png")
            verify(!shows(viewer, "viewer-previous"))
            verify(!shows(viewer, "viewer-next"))
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Left)
            compare(viewer.cubit.current, 0)
        }

        function test_keysMoveAndEscapeCloses() {
            const viewer = open()
            const cubit = viewer.cubit
            keyClick(Qt.Key_Left)
            compare(cubit.current, 0)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Right)
            compare(cubit.current, 2)
            compare(findChild(viewer.contentItem, "viewer-title").text, "mapa.png  (3 de 3)")
            verify(!shows(viewer, "viewer-next"))
            keyClick(Qt.Key_Right)
            compare(cubit.current, 2)
            keyClick(Qt.Key_Left)
            compare(cubit.calls, ["start", "previous", "next", "next", "next", "previous"])
            keyClick(Qt.Key_Escape)
            tryVerify(() => !viewer.visible)
        }

        function test_arrowsAndCloseButton() {
            const viewer = open()
            mouseClick(findChild(viewer.contentItem, "viewer-next"))
            compare(viewer.cubit.current, 1)
            mouseClick(findChild(viewer.contentItem, "viewer-previous"))
            compare(viewer.cubit.current, 0)
            mouseClick(findChild(viewer.contentItem, "viewer-close"))
            tryVerify(() => !viewer.visible)
        }

        function test_downloadSavesTheShownImage() {
            const viewer = open({ current: 2 })
            mouseClick(findChild(viewer.contentItem, "viewer-download"))
            compare(root.downloads, [4])
        }

        function test_errorWithRetryThenTheImage() {
            const viewer = open()
            const cubit = viewer.cubit
            cubit.fail(1, "Sem conexão com o servidor.")
            verify(shows(viewer, "viewer-error"))
            verify(!shows(viewer, "viewer-progress"))
            mouseClick(findChild(viewer.contentItem, "viewer-retry"))
            compare(cubit.calls, ["start", "retry"])
            verify(shows(viewer, "viewer-progress"))
            cubit.arrive(1, root.decode64(root.pngBase64))
            tryVerify(() => shows(viewer, "viewer-image")) // decoded on a worker thread
            compare(findChild(viewer.contentItem, "viewer-image").description, "praia.png")
        }

        function test_bytesThatAreNoImage() {
            const viewer = open()
            viewer.cubit.arrive(1, root.bytesOf("%PDF-1.4 not an image"))
            tryVerify(() => shows(viewer, "viewer-undecodable"))
            compare(findChild(viewer.contentItem, "viewer-undecodable").text, "Não foi possível abrir a imagem.")
            verify(!shows(viewer, "viewer-image"))
        }

        function test_zoomStaysBetweenItsBoundsAndEachImageStartsFresh() {
            const viewer = open()
            const cubit = viewer.cubit
            const png = root.decode64(root.pngBase64)
            cubit.arrive(1, png)
            cubit.arrive(3, png)
            let zoom = findChild(viewer.contentItem, "viewer-image")
            tryVerify(() => zoom.visible && zoom.baseWidth > 0)
            compare(zoom.scale, 1)
            for (let i = 0; i < 20; ++i)
                mouseWheel(zoom, zoom.width / 2, zoom.height / 2, 0, 120)
            compare(zoom.scale, 8)
            for (let i = 0; i < 40; ++i)
                mouseWheel(zoom, zoom.width / 2, zoom.height / 2, 0, -120)
            compare(zoom.scale, 0.8)
            mouseDoubleClickSequence(zoom, zoom.width / 2, zoom.height / 2)
            verify(zoom.scale > 1)
            // Zoomed in, the image pans.
            verify(zoom.interactive)
            keyClick(Qt.Key_Right)
            zoom = findChild(viewer.contentItem, "viewer-image")
            tryVerify(() => zoom.visible && zoom.baseWidth > 0)
            compare(zoom.scale, 1)
        }
    }
}
