// SPDX-License-Identifier: GPL-3.0-or-later
// The signed-in shell over fake holders with demo-like spaces, for scripts/shot:
//   scripts/shot tools/kestrim-qml-shot/pages/AccountsShellShot.qml out.png --width 1280 --height 720 [--set state=empty]
import QtQuick
import Kestrim.Ui
import Kestrim.App

Item {
    id: root
    width: 1280
    height: 720
    /** "mailbox", "empty" or "loading". */
    property string state: "mailbox"

    function boxes(list) { return list.map(m => ({ email: m, primary: false, provider: m.endsWith("gmail.com") ? "gmail" : "" })) }
    readonly property var spaces: [
        { id: "p", name: "Pessoal", color: "#E0A526", icon: "person", mailboxes: boxes(["ana.souza@kestrim.com.br", "anasouza.rj@gmail.com"]), notify: { mode: "always" } },
        { id: "t", name: "Trabalho", color: "#3F6FD8", icon: "work", mailboxes: boxes(["ana@souzaarquitetura.com.br"]), notify: { mode: "always" } },
        { id: "a", name: "Ateliê da Ana", color: "#C2185B", icon: "store", mailboxes: boxes(["contato@ateliedaana.com.br"]), notify: { mode: "always" } },
        { id: "f", name: "Família", color: "#2E7D32", icon: "home", mailboxes: [], notify: { mode: "off" } }
    ]

    QtObject {
        id: accounts
        readonly property string email: "ana.souza@kestrim.com.br"
        readonly property bool ready: root.state !== "loading"
        readonly property bool unauthorized: false
        readonly property bool hasAccount: true
        readonly property string spaceId: root.state === "empty" ? "f" : "p"
        readonly property string mailbox: root.state === "empty" ? "" : "ana.souza@kestrim.com.br"
        readonly property var space: root.state === "empty" ? root.spaces[3] : root.spaces[0]
        readonly property var spaces: root.spaces
        signal stateChanged()
        function startLoad() {}
        function close() {}
        function selectSpace(id) {}
        function selectMailbox(email) {}
    }
    QtObject {
        id: fakeServices
        readonly property QtObject auth: QtObject { function endSession() {} function signOut() {} }
        function createAccounts(owner, email) { return accounts }
        function createNewMailListener(owner, accounts) { return null }
        function createMailScope(owner, address) { return { address: address } }
    }

    AccountsShell {
        anchors.fill: parent
        email: "ana.souza@kestrim.com.br"
        services: fakeServices
    }
}
