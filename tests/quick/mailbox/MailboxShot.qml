// SPDX-License-Identifier: GPL-3.0-or-later
// The mailbox screen over fake holders, for screenshots:
//   scripts/shot tests/quick/mailbox/MailboxShot.qml out.png --width 1280 --set pane=true
import QtQuick
import Kestrim.Mail

Item {
    id: root
    width: 1280
    height: 800

    property bool pane: false
    property bool pinned: true
    property bool selected: false

    FakeServices {
        id: fakeServices
    }
    Binding { target: fakeServices.readingPane; property: "value"; value: root.pane }
    Binding { target: fakeServices.menu; property: "value"; value: root.pinned }
    FakeNav {
        id: fakeNav
        host: root
    }
    ListModel {
        id: rows
        property bool paged: false
        property int checkedRows: 0
        Component.onCompleted: {
            const senders = ["Mariana Costa", "Pedro Almeida", "Juliana Ribeiro", "Equipe Kestrim", "Banco Aurora"];
            const subjects = ["Boas-vindas ao Kestrim Mail", "Orçamento da reforma", "Fotos do fim de semana",
                              "Fatura de novembro", "Reunião de quinta-feira"];
            for (let uid = 1; uid <= 40; ++uid)
                append({ key: "msg-null-" + uid, uid: uid, folderName: "", senderText: senders[uid % 5],
                         subjectText: subjects[uid % 5], seen: uid > 3, selected: root.selected && uid === 2 });
        }
    }
    FakeMailbox {
        id: fakeMailbox
        selectedUid: root.selected ? 2 : undefined
    }
    QtObject {
        id: fakeScope
        property string address: "ana.souza@kestrim.com.br"
        function createMailbox(owner) { return fakeMailbox; }
        function createMessageList(owner, mailbox) { return rows; }
    }

    MailboxPage {
        anchors.fill: parent
        listPaneSource: Qt.resolvedUrl("FakeListPane.qml")
        messageViewSource: Qt.resolvedUrl("FakeMessageView.qml")
        composeLayerSource: Qt.resolvedUrl("FakeComposeLayer.qml")
        scope: fakeScope
        nav: fakeNav
        services: fakeServices
    }
}
